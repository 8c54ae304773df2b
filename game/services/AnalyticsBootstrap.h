#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "game/services/AdTypes.h"

namespace game {

// Starts the app-analytics service once per run and reports every ad impression to it. The
// first instance survives scene loads; any later one removes its own object at creation.
class AnalyticsBootstrap : public eng::ComponentOf<AnalyticsBootstrap> {
 public:
  // The registered instance; reads as none once it is destroyed.
  inline static eng::Ptr<AnalyticsBootstrap> Instance;

  void OnCreate() override;

  void OnImpressionTrackedEvent(const ImpressionRecord* impression);
};

}  // namespace game
