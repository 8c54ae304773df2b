/*
 * Turns the primary pointer into press, drag and release calls on one object, chosen by a raycast
 * at the press and kept in pressed_ until the release. The press frame sends no drag.
 */
#include "engine/input/PointerRouter.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace eng {
namespace {

// Indexes and rereads the size on each pass, because a callback may add components and so
// invalidate an iterator.
template <class F>
void SendTo(World& world, SceneObject* o, const char* call, F&& fn) {
  if (!o || o->destroyed() || !o->activeInHierarchy()) return;
  for (size_t i = 0; i < o->components().size(); ++i) {
    Component& c = *o->components()[i];
    if (c.destroyed() || !c.enabled()) continue;
    world.Guard(c, call, [&] { fn(c); });
  }
}

}  // namespace

void PointerRouter::ReadInput(World& world) {
  const Input* input = world.GetSystem<Input>();
  if (!input) return;
  if (input->pointerWentDown()) {
    // Cleared first, so a press that hits nothing leaves no earlier object to receive this
    // gesture's drags.
    pressed_ = nullptr;
    Physics* physics = world.GetSystem<Physics>();
    Camera* camera = Camera::Main(world);
    if (physics && camera) {
      // Objects moved by last frame's ticks must be hit where they are now.
      physics->SyncTransforms();
      RaycastHit hit;
      if (physics->Raycast(camera->ScreenPointToRay(input->pointerPosition()), hit)) {
        pressed_ = hit.object;
        SendTo(world, hit.object, "pointer press", [](Component& c) { c.OnPointerPress(); });
      }
    }
    return;
  }
  SceneObject* held = pressed_.get();
  if (!held) return;
  if (input->pointerWentUp()) {
    // Cleared before the callbacks, so pressedObject() is already null inside OnPointerRelease.
    pressed_ = nullptr;
    SendTo(world, held, "pointer release", [](Component& c) { c.OnPointerRelease(); });
  } else if (input->pointerHeld()) {
    SendTo(world, held, "pointer drag", [](Component& c) { c.OnPointerDrag(); });
  }
}

}  // namespace eng
