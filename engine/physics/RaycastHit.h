/*
 * Plain value types for ray queries: the ray, what a cast reports back, and whether triggers count
 * as hits.
 */
#pragma once

#include <limits>

#include <glm/glm.hpp>

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  // Infinite until a hit is stored, so a finite distance compares as nearer.
  float distance = std::numeric_limits<float>::infinity();
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  Rigidbody* rigidbody = nullptr;
};

enum class QueryTriggers { Collide, Ignore };

}  // namespace eng
