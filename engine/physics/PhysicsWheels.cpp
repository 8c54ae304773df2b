#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace eng {
namespace {

using physics_detail::Dynamic;

constexpr float kTwoPi = 6.2831853f;
constexpr float kSecondsPerMinute = 60.0f;
constexpr float kMinGrip = 1e-3f;  // a wheel with no load still steers a little
// A tyre using exactly all its grip reads this slip, just short of a skid (0.4); demand beyond
// the grip adds to it.
constexpr float kSlipAtFullGrip = 0.35f;
constexpr float kMaxSidewaysSlip = 10.0f;
constexpr float kMinRollingSpeed = 1.0f;  // sideways slip is relative to at least this speed
constexpr float kMinForwardLength = 1e-4f;

}  // namespace

void Physics::CountWheels() {
  // The wheels share the body's mass between them and divide by it.
  for (const Wheel& w : wheels_) {
    Rigidbody* b = w.body;
    if (!b) continue;
    const bool refused = Dynamic(b) && !(b->mass > 0.0f && std::isfinite(b->mass));
    if (refused && !b->wheelsRefused_) {
      Log::Write("Rigidbody on '" + b->object().Path() +
                 "': its wheels need a positive mass; they carry nothing until it has one");
    }
    b->wheelsRefused_ = refused;
  }
}

void Physics::ApplyWheels(float h) {
  // Reuse the body's pending force slots as this sub-step's wheel forces.
  for (Wheel& w : wheels_) {
    w.wheel->grounded_ = false;
    if (Dynamic(w.body) && !w.body->wheelsRefused_) ApplyWheel(w, h);
  }
}

void Physics::ApplyWheel(Wheel& w, float h) {
  WheelCollider& wc = *w.wheel;
  Rigidbody& b = *w.body;
  const glm::vec3 up = b.rotation_ * glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 hub = b.position_ + b.rotation_ * w.relHub;
  const float reach = wc.suspensionDistance + wc.radius;
  RaycastHit hit;
  if (!CastRay(hub, -up, reach, kAllLayers, QueryTriggers::Ignore, &b, hit)) {
    wc.compression_ = 0.0f;
    return;
  }
  const int onBody = b.wheelCount_;
  const float share = b.mass / static_cast<float>(std::max(onBody, 1));
  const float x = std::clamp(reach - hit.distance, 0.0f, wc.suspensionDistance);
  const float speed = (x - wc.compression_) / h;
  // The cap keeps a stiff spring on a light body from overshooting within one sub-step.
  const float cap = share * (x / (h * h) + 2.0f * glm::length(gravity));
  const float load = std::clamp(wc.spring * x + wc.damper * speed, 0.0f, cap);
  const glm::vec3 n = hit.normal;
  glm::vec3 fwd = b.rotation_ * w.relRotation *
                  (glm::angleAxis(glm::radians(wc.steerAngle), glm::vec3(0, 1, 0)) *
                   glm::vec3(0.0f, 0.0f, 1.0f));
  fwd -= n * glm::dot(fwd, n);
  if (glm::length(fwd) < kMinForwardLength) return;
  fwd = glm::normalize(fwd);
  const glm::vec3 side = glm::cross(n, fwd);
  const glm::vec3 lever = hit.point - (b.position_ + b.rotation_ * b.centerOfMass);
  const glm::vec3 vp = b.velocity + glm::cross(b.angularVelocity, lever);
  const float vf = glm::dot(vp, fwd), vs = glm::dot(vp, side);

  const float brake = std::min(std::fabs(wc.brakeTorque) / wc.radius, std::fabs(vf) * share / h);
  const float demand = wc.motorTorque / wc.radius - (vf >= 0.0f ? brake : -brake);
  const float gripF = std::max(load * wc.forwardStiffness, kMinGrip);
  const float over = std::max(std::fabs(demand) - gripF, 0.0f) / gripF;
  const float fx = std::clamp(demand, -gripF, gripF);
  const float gripS = std::max(load * wc.sidewaysStiffness, kMinGrip);
  const float fy = std::clamp(-vs * share / h, -gripS, gripS);

  const glm::vec3 force = n * load + fwd * fx + side * fy;
  b.pendingAcceleration_ += force / b.mass;
  b.pendingTorque_ += glm::cross(lever, force);

  wc.compression_ = x;
  wc.spin_ = std::fmod(wc.spin_ + vf / wc.radius * h, kTwoPi);
  wc.rpm_ = vf / wc.radius * kSecondsPerMinute / kTwoPi;
  wc.grounded_ = true;
  wc.hit_.point = hit.point;
  wc.hit_.normal = n;
  wc.hit_.force = load;
  wc.hit_.collider = hit.collider;
  wc.hit_.forwardSlip = std::copysign(kSlipAtFullGrip * std::fabs(fx) / gripF + over, demand);
  wc.hit_.sidewaysSlip = std::clamp(vs / std::max(std::fabs(vf), kMinRollingSpeed),
                                    -kMaxSidewaysSlip, kMaxSidewaysSlip);
}

}  // namespace eng
