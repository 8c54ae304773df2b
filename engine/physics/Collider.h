#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/physics/Geometry.h"

namespace eng {

class Physics;
class Rigidbody;

// A volume on its object's layer, solid or a trigger. It takes part in physics while it is
// enabled on an active object: it registers in its enable hook and leaves in its disable
// hook, which ends its contacts (see docs/physics.md).
class Collider : public ComponentBase<Collider> {
 public:
  Collider() = default;
  // Copies never share the original's registration.
  Collider(const Collider& o) : ComponentBase(o), isTrigger(o.isTrigger), center(o.center) {}

 private:
  // First, so that `center` and a concrete collider's size share a cache line.
  friend class Physics;
  Physics* physics_ = nullptr;
  int index_ = -1;
  Rigidbody* body_ = nullptr;
  int contactCount_ = 0;  // standing contacts: removal skips the contact list without any
  bool wheel_ = false;

 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // local offset of the volume

  // The rigid body on this object or its nearest ancestor, while both are enabled.
  Rigidbody* attachedRigidbody() const { return body_; }
  // World volume from the current transforms.
  virtual WorldShape ComputeShape() const = 0;
  // The volume's own size (a box's size, a sphere's radius in each axis): with `center` and
  // the transforms it is all ComputeShape reads.
  virtual glm::vec3 extent() const = 0;
  Aabb bounds() const { return ComputeShape().Bounds(); }
  bool registered() const { return physics_ != nullptr; }

  void Reflect(FieldVisitor& v) override { v("isTrigger", isTrigger)("center", center); }
  void OnEnable() override;
  void OnDisable() override;
};

// Base for concrete colliders: copying for templates and the type name.
template <class D>
using ColliderOf = ComponentOf<D, Collider>;

}  // namespace eng
