#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

using physics_detail::Dynamic;
using physics_detail::kSweepMargin;

constexpr float kSleepDelay = 0.5f;  // seconds a body stays slow before it sleeps

}  // namespace

bool Physics::Disturbed(const Rigidbody& b) const {
  if (vacatedOverflow_ || !Dynamic(&b) || b.wheelCount_ > 0 ||
      b.constraints != b.sleptConstraints_ || b.velocity != glm::vec3(0.0f) ||
      b.angularVelocity != glm::vec3(0.0f) || b.pendingAcceleration_ != glm::vec3(0.0f) ||
      b.pendingTorque_ != glm::vec3(0.0f)) {
    return true;
  }
  // With colliders, a move from outside shows in their volumes (ComputeShapes).
  if (b.attached_.empty()) {
    return b.transform().position() != b.position_ || b.transform().rotation() != b.rotation_;
  }
  if (vacated_.empty()) return false;
  for (const Collider* c : b.attached_) {
    if (c->wheel_) continue;
    const Aabb& box = boxes_[static_cast<size_t>(c->index_)].aabb;
    for (const Aabb& gone : vacated_) {
      if (gone.Expanded(kSweepMargin).Overlaps(box)) return true;
    }
  }
  return false;
}

bool Physics::Disturbs(int i) const {
  // A body that is itself settling leans on a sleeper as on the ground.
  const Entry& e = entries_[static_cast<size_t>(i)];
  return boxes_[static_cast<size_t>(i)].mover && !(e.dynamic && e.body->stillTime_ > 0.0f);
}

bool Physics::WakeTouched() {
  bool woke = shapesWoke_;
  shapesWoke_ = false;
  auto wake = [&](int sleeper, int other) {
    Rigidbody* body = tags_[static_cast<size_t>(sleeper)].body;
    if (body && body->sleeping_ && Disturbs(other)) {
      body->WakeUp();
      woke = true;
    }
  };
  for (const Pair& p : pairs_) {
    wake(p.a, p.b);
    wake(p.b, p.a);
  }
  return woke;
}

bool Physics::KeysCached(const Rigidbody& b) const {
  // A collider too deep to keep its shape key would look moved every step and wake at once.
  for (const Collider* c : b.attached_) {
    if (!c->wheel_ && entries_[static_cast<size_t>(c->index_)].stepKey.depth == 0) return false;
  }
  return true;
}

void Physics::UpdateSleep(Rigidbody& b, float dt) {
  // How far it went, not its velocity: a body resting on another keeps a velocity that the
  // pushes cancel each step.
  const float speed = glm::length(b.position_ - b.startPosition_) / dt;
  const bool still = b.sleepThreshold > 0.0f && b.wheelCount_ == 0 && b.movable() &&
                     speed < b.sleepThreshold && glm::length(b.angularVelocity) < b.sleepThreshold;
  if (!still || !KeysCached(b)) {
    b.stillTime_ = 0.0f;
    return;
  }
  b.stillTime_ += dt;
  if (b.stillTime_ >= kSleepDelay) b.Sleep();
}

}  // namespace eng
