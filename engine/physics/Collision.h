#pragma once

#include <glm/glm.hpp>

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;

// What a collision entry tells each side about the other.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // its attached body, or null
  SceneObject* object = nullptr;     // the other collider's object
  glm::vec3 point{0.0f};             // roughly where they touch
  glm::vec3 normal{0.0f};            // from the other side toward this one
  glm::vec3 relativeVelocity{0.0f};  // other's velocity minus this one's, at first touch
};

}  // namespace eng
