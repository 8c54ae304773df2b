#include "game/presentation/ActivateOnDeactivate.h"

#include "engine/core/SceneObject.h"

namespace game {

void ActivateOnDeactivate::Reflect(eng::FieldVisitor& v) {
  v("obj", obj);
}

void ActivateOnDeactivate::OnDisable() {
  // At a scene change obj may be torn down in the same pass; showing it would start its hooks.
  if (!obj->destroyed()) obj->SetActive(true);
}

}  // namespace game
