/*
 * Forwards a component's requests to its object's world, passing the component itself so that
 * routines and delayed calls are started, queried and cancelled per component. The forwarding
 * calls dereference object_ without a check, so they need a component already attached to an
 * object.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {

Transform& Component::transform() const {
  return object_->transform();
}
World& Component::world() const {
  return object_->world();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before attachment there is no world to tell, so only the flag is stored.
  if (object_) world().SyncComponent(*this);
}

bool Component::isActiveAndEnabled() const {
  // Reads notifiedEnabled_ rather than enabled_, so flipping the flag alone does not change the
  // answer.
  return notifiedEnabled_ && !destroyed_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return world().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
  world().StopRoutine(*this, handle);
}
void Component::StopAllRoutines() {
  world().StopAllRoutines(*this);
}
bool Component::RoutineRunning(RoutineHandle handle) const {
  return world().RoutineRunning(*this, handle);
}

void Component::Invoke(const std::string& method, float seconds, std::function<void()> call) {
  world().Invoke(*this, method, seconds, std::move(call));
}
void Component::CancelInvoke(const std::string& method) {
  world().CancelInvoke(*this, method);
}
bool Component::IsInvoking(const std::string& method) const {
  return world().IsInvoking(*this, method);
}

}  // namespace eng
