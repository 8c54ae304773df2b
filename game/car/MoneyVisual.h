#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace game {

class CarLevelManager;

// One income popup: rises for half a second, hides and goes back to the free list.
class MoneyVisual : public eng::ComponentOf<MoneyVisual> {
 public:
  eng::Ptr<CarLevelManager> clm;

  static constexpr float kLifetime = 0.5f;
  static constexpr float kRiseSpeed = 2.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnCreate() override;
  void OnEnable() override;
  void Tick() override;
  void OnDisable() override;
  void Disable();
};

}  // namespace game
