/*
 * Reports a wheel's pose and ground contact from the state Physics::ApplyWheel last wrote, and
 * gives the wheel's world sphere.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/Transform.h"

namespace eng {

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
  const Transform& t = transform();
  const glm::quat base = t.rotation();
  // With a suspensionDistance of 0.3 and a compression of 0.1, the wheel's centre hangs 0.2 below
  // the hub.
  const float drop = suspensionDistance - compression_;
  position = t.TransformPoint(center) - (base * glm::vec3(0.0f, 1.0f, 0.0f)) * drop;
  // The rightmost turn applies first: spin about the axle, then steer, then the object's rotation.
  rotation = base * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0.0f, 1.0f, 0.0f)) *
             glm::angleAxis(spin_, glm::vec3(1.0f, 0.0f, 0.0f));
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  // In the air, `hit` keeps what the caller had in it.
  if (grounded_) hit = hit_;
  return grounded_;
}

WorldShape WheelCollider::ComputeShape() const {
  WorldShape s;
  s.kind = WorldShape::Kind::Sphere;
  s.center = transform().TransformPoint(center);
  // The object's scale is left out, as it is in the suspension ray's reach.
  s.half = glm::vec3(radius);
  return s;
}

void WheelCollider::Reflect(FieldVisitor& v) {
  Collider::Reflect(v);
  v("mass", mass)("radius", radius)("suspensionDistance", suspensionDistance)("spring", spring)(
      "damper", damper)("forwardStiffness", forwardStiffness)(
      "sidewaysStiffness", sidewaysStiffness)("motorTorque", motorTorque)(
      "brakeTorque", brakeTorque)("steerAngle", steerAngle);
}

}  // namespace eng
