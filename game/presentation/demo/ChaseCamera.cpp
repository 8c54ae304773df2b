/*
 * Places the camera on a seat behind the target and turns it toward a point above it. OnCreate
 * jumps straight there, so target must be set by then; LateTick afterwards closes part of the gap
 * each frame and aims from the new position.
 */
#include "game/presentation/demo/ChaseCamera.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

void ChaseCamera::Reflect(eng::FieldVisitor& v) {
  v("target", target)("distance", distance)("height", height)("lookHeight", lookHeight)(
      "followSpeed", followSpeed);
}

void ChaseCamera::OnCreate() {
  transform().SetPosition(Seat());
  LookAtTarget();
}

void ChaseCamera::LateTick() {
  // At 0.02 s a frame, followSpeed 4 closes 0.08 of the gap. The cap at 1 keeps a long frame from
  // overshooting the seat.
  const float t = std::clamp(followSpeed * world().time().deltaTime, 0.0f, 1.0f);
  const glm::vec3 own = transform().position();
  transform().SetPosition(own + (Seat() - own) * t);
  LookAtTarget();
}

glm::vec3 ChaseCamera::Seat() const {
  const eng::Transform& t = target->transform();
  // The heading on the ground, so the camera neither dives nor climbs with the car's pitch.
  glm::vec3 back = -t.forward();
  back.y = 0.0f;
  // A target facing straight up or down has no ground heading, so a fixed direction stands in.
  back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0.0f, 0.0f, -1.0f);
  return t.position() + back * distance + glm::vec3(0.0f, height, 0.0f);
}

void ChaseCamera::LookAtTarget() {
  const glm::vec3 aim = target->transform().position() + glm::vec3(0.0f, lookHeight, 0.0f);
  const glm::vec3 dir = aim - transform().position();
  // Too close to give a direction, so the last rotation stays.
  if (glm::length(dir) < 1e-4f) return;
  transform().SetRotation(glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace game
