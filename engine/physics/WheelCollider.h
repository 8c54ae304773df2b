#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"

namespace eng {

struct WheelHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float force = 0.0f;  // suspension force along the normal
  // Tyre slip: 0 rolls cleanly; 0.4 or more in either direction skids.
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
  Collider* collider = nullptr;
};

// A wheel of a dynamic body: a ray-cast spring suspension along the body's down axis and a
// tyre that drives, brakes and holds sideways within its grip. It takes no part in contacts
// or ray casts. The hub is at `center` on this object.
class WheelCollider : public ColliderOf<WheelCollider> {
 public:
  WheelCollider() = default;
  WheelCollider(const WheelCollider& o) = default;

  float mass = 20.0f;
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  float spring = 35000.0f;
  float damper = 4500.0f;
  float forwardStiffness = 1.0f;   // grip along the tyre, times the load
  float sidewaysStiffness = 1.0f;  // grip across the tyre, times the load
  float motorTorque = 0.0f;
  float brakeTorque = 0.0f;
  float steerAngle = 0.0f;  // degrees about the body's up axis

  // The wheel's centre and turn (steer, then spin) in world space.
  void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
  // False while the wheel hangs in the air.
  bool GetGroundHit(WheelHit& hit) const;
  bool isGrounded() const { return grounded_; }
  float rpm() const { return rpm_; }

  WorldShape ComputeShape() const override;
  glm::vec3 extent() const override { return glm::vec3(radius); }
  void Reflect(FieldVisitor& v) override;

 private:
  friend class Physics;
  bool grounded_ = false;
  WheelHit hit_;
  float compression_ = 0.0f;  // 0 hanging out .. suspensionDistance fully in
  float spin_ = 0.0f;         // radians
  float rpm_ = 0.0f;
};

}  // namespace eng
