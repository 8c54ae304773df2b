/*
 * Registers the collider with Physics on enable and unregisters it on disable through the stored
 * pointer, which may be null.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace eng {

void Collider::OnEnable() {
  if (Physics* p = world().GetSystem<Physics>()) p->Register(*this);
}

void Collider::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

}  // namespace eng
