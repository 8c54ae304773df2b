#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace eng {

class Collider;
class Physics;

// Axes a body may not move or turn about, in world axes; combinable with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
  return (static_cast<int>(set) & static_cast<int>(c)) == static_cast<int>(c);
}

enum class ForceMode {
  Force,           // mass-dependent, spread over the next step
  Acceleration,    // mass-independent, spread over the next step
  Impulse,         // mass-dependent, at once
  VelocityChange,  // mass-independent, at once
};

// A body the physics step moves. Dynamic bodies fall, rest on solid colliders and are pushed
// out of kinematic ones; kinematic bodies follow their transform. The body's colliders are
// those on its object and its children that have no nearer body. A dynamic body that stays
// slow for a while sleeps until something disturbs it (see docs/physics.md).
class Rigidbody : public ComponentOf<Rigidbody> {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);

 private:
  friend class Physics;
  // The component's own fields fill most of the first line; these fill the rest, so what
  // every step reads of every body, resting ones too, starts the next line (objects start on
  // one) and stays within it.
  Physics* physics_ = nullptr;
  int index_ = -1;
  float stillTime_ = 0.0f;  // how long it has been slow; 0 while it moves or was just woken
  bool sleeping_ = false;
  bool wheelsRefused_ = false;  // wheels without a positive mass to share; logged once
  int wheelCount_ = 0;          // registered wheels on it
  RigidbodyConstraints sleptConstraints_ = RigidbodyConstraints::None;
  glm::vec3 pendingAcceleration_{0.0f};
  glm::vec3 pendingTorque_{0.0f};

 public:
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  float mass = 1.0f;
  glm::vec3 velocity{0.0f};
  glm::vec3 angularVelocity{0.0f};  // radians per second, world axes
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  glm::vec3 centerOfMass{0.0f};  // local
  // Speed (units and radians per second) below which the body counts as still; 0: never sleeps.
  float sleepThreshold = 0.05f;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // Spread over the next step; turns the body about its centre of mass.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position);
  void AddTorque(const glm::vec3& torque);
  glm::vec3 worldCenterOfMass() const;
  // A sleeping body is neither moved nor pushed and stands still exactly; a body with wheels or
  // one that is not dynamic never sleeps.
  bool IsSleeping() const { return sleeping_; }
  void WakeUp();
  void Sleep();
  // Moves a body no solid contact holds back: free to move along some axis and not kinematic.
  bool movable() const {
    return !isKinematic && mass > 0.0f &&
           !HasConstraint(constraints, RigidbodyConstraints::FreezePosition);
  }

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Working pose of a step.
  glm::vec3 position_{0.0f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 startPosition_{0.0f};
  float inertia_ = 1.0f;
  // Registered colliders and wheels that move with it: a body leaves without a walk over all.
  std::vector<Collider*> attached_;
};

}  // namespace eng
