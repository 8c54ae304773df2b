#pragma once

#include "engine/core/Component.h"
#include "game/services/AdTypes.h"

namespace game {

// Reports every ad impression to the app-analytics service, with the revenue as text.
class ImpressionEvents : public eng::ComponentOf<ImpressionEvents> {
 public:
  void OnFirstFrame() override;

  void ImpressionSuccessEvent(const ImpressionRecord* impression);
};

}  // namespace game
