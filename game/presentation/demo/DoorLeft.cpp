/*
 * Plays the door's open and close animations on the object's own animator, fetched at the first
 * frame, so neither Swing nor a tick may come before that.
 */
#include "game/presentation/demo/DoorLeft.h"

#include "engine/core/Checked.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

void DoorLeft::Reflect(eng::FieldVisitor& v) {
  v("Mydoor", Mydoor);
}

void DoorLeft::OnFirstFrame() {
  Mydoor = object().GetComponent<eng::Animator>();
}

void DoorLeft::Swing() {
  // Any state other than "OpenDoor" counts as closed.
  Mydoor->Play(Mydoor->currentState() == "OpenDoor" ? "CloseDoor" : "OpenDoor");
}

void DoorLeft::Tick() {
  const eng::Input& input = eng::Deref(world().GetSystem<eng::Input>(), "Input");
  if (input.GetKeyUp(eng::Key::O)) Mydoor->Play("OpenDoor");
  if (input.GetKeyUp(eng::Key::C)) Mydoor->Play("CloseDoor");
}

}  // namespace game
