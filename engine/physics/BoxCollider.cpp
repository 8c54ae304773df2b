/*
 * Builds the box's world volume, with its axes taken from the object's rotation and its half sizes
 * from its scale.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace eng {

WorldShape BoxCollider::ComputeShape() const {
  const Transform& t = transform();
  WorldShape s;
  s.kind = WorldShape::Kind::Box;
  s.center = t.TransformPoint(center);
  s.axes = glm::mat3_cast(t.rotation());
  // The absolute value keeps half sizes positive under a mirrored scale: size 2 at scale -3 gives
  // 3.
  s.half = glm::abs(size * t.lossyScale()) * 0.5f;
  return s;
}

}  // namespace eng
