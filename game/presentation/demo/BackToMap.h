#pragma once

#include "engine/core/Component.h"

namespace game {

// Leaves the vehicle demo for the map scene when Escape is released, or at once by Leave.
class BackToMap : public eng::ComponentOf<BackToMap> {
 public:
  static constexpr int kMapScene = 2;

  void Leave();

  void Tick() override;
};

}  // namespace game
