#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

// Trails a target at a fixed world offset with a smooth lag.
class CamFollow : public eng::ComponentOf<CamFollow> {
 public:
  eng::Ptr<eng::SceneObject> target;
  glm::vec3 offset{0.0f};
  bool referenceFirstOffset = false;
  float speed = 0.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnCreate() override;
  void Tick() override;
};

}  // namespace game
