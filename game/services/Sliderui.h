#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

// A booster's countdown bar: the fill shrinks from full to nothing over `duration` seconds.
class Sliderui : public eng::ComponentOf<Sliderui> {
 public:
  eng::Ptr<eng::SceneObject> slider;
  float duration = 0.0f;
  float currentDuration = 0.0f;
  float firstXScale = 0.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnEnable() override;
  void Tick() override;
};

}  // namespace game
