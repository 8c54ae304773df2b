/*
 * Builds a collider's world-space sphere from its transform, keeping it round under uneven scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace eng {

WorldShape SphereCollider::ComputeShape() const {
  const Transform& t = transform();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  WorldShape s;
  s.kind = WorldShape::Kind::Sphere;
  s.center = t.TransformPoint(center);
  s.axes = glm::mat3_cast(t.rotation());
  // Radius 0.5 under scale (1, -3, 2) gives 1.5 on each axis.
  s.half = glm::vec3(std::abs(radius) * std::max({scale.x, scale.y, scale.z}));
  return s;
}

}  // namespace eng
