/*
 * Gathers pushes on a body between physics steps and switches it between awake and asleep. Forces
 * and torques add up in pending slots for the next step, while impulses change the velocity at
 * once; a push that isn't zero wakes the body first. Sleeping clears all motion and records the
 * pose and constraints that Physics::Disturbed later compares against. Enabling registers the body
 * with the world's Physics and disabling takes it out.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace eng {

// Copies settings and velocities only. Registration, sleep state and pending forces start fresh,
// so the copy joins a Physics through its own OnEnable.
Rigidbody::Rigidbody(const Rigidbody& o)
    : ComponentOf<Rigidbody>(o),
      isKinematic(o.isKinematic),
      constraints(o.constraints),
      mass(o.mass),
      velocity(o.velocity),
      angularVelocity(o.angularVelocity),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      centerOfMass(o.centerOfMass),
      sleepThreshold(o.sleepThreshold) {}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (force != glm::vec3(0.0f)) WakeUp();
  // A mass of zero or less gives 0 here: Force and Impulse then add nothing, while the
  // mass-independent modes still act.
  const float invMass = mass > 0.0f ? 1.0f / mass : 0.0f;
  switch (mode) {
    case ForceMode::Force:
      pendingAcceleration_ += force * invMass;
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      velocity += force * invMass;
      break;
    case ForceMode::VelocityChange:
      velocity += force;
      break;
  }
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position) {
  AddForce(force, ForceMode::Force);
  // A force of (0, 0, 10) applied 2 units along x from the centre of mass adds a torque of (0,
  // -20, 0).
  AddTorque(glm::cross(position - worldCenterOfMass(), force));
}

void Rigidbody::AddTorque(const glm::vec3& torque) {
  if (torque != glm::vec3(0.0f)) WakeUp();
  pendingTorque_ += torque;
}

void Rigidbody::WakeUp() {
  sleeping_ = false;
  stillTime_ = 0.0f;
}

void Rigidbody::Sleep() {
  if (isKinematic || wheelCount_ > 0) return;
  sleeping_ = true;
  velocity = angularVelocity = glm::vec3(0.0f);
  pendingAcceleration_ = pendingTorque_ = glm::vec3(0.0f);
  sleptConstraints_ = constraints;
  // The pose it sleeps in: moving it from outside wakes it.
  position_ = transform().position();
  rotation_ = transform().rotation();
  if (physics_) physics_->KeepChains(*this);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  return transform().TransformPoint(centerOfMass);
}

void Rigidbody::Reflect(FieldVisitor& v) {
  v("mass", mass)("drag", drag)("angularDrag", angularDrag)("useGravity", useGravity)(
      "isKinematic", isKinematic)("constraints", constraints)("velocity", velocity)(
      "angularVelocity", angularVelocity)("centerOfMass", centerOfMass);
}

void Rigidbody::OnEnable() {
  if (Physics* p = world().GetSystem<Physics>()) p->Register(*this);
}

void Rigidbody::OnDisable() {
  // Forces not yet applied are dropped, so they can't act when the body is enabled again.
  pendingAcceleration_ = glm::vec3(0.0f);
  pendingTorque_ = glm::vec3(0.0f);
  if (physics_) physics_->Unregister(*this);
}

}  // namespace eng
