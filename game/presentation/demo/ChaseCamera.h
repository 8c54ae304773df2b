#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

// A camera that rides behind and above a target along its heading, easing after it and
// looking at a point just above it.
class ChaseCamera : public eng::ComponentOf<ChaseCamera> {
 public:
  eng::Ptr<eng::SceneObject> target;
  float distance = 8.0f;
  float height = 3.5f;
  float lookHeight = 1.0f;
  // Share of the remaining way closed per second.
  float followSpeed = 4.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnCreate() override;
  void LateTick() override;

 private:
  glm::vec3 Seat() const;
  void LookAtTarget();
};

}  // namespace game
