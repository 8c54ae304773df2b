#pragma once

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

// Makes a fire's tongues dance: each stretches, sways and narrows on its own beat, so no two
// fires and no two frames look alike. Looks only: the fire's own scale (which shrinks it out)
// stays the fire's.
class Flicker : public eng::ComponentOf<Flicker> {
 public:
  eng::List<eng::Ptr<eng::SceneObject>> tongues;
  float speed = 9.0f;
  float amount = 0.22f;

  void Reflect(eng::FieldVisitor& v) override;
  void OnFirstFrame() override;
  void Tick() override;

 private:
  eng::List<glm::vec3> baseScales_;
  float phase_ = 0.0f;
};

}  // namespace game
