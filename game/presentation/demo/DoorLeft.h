#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace game {

// Opens the door at each release of O and closes it at each release of C, through the
// animator states "OpenDoor" and "CloseDoor"; Swing, for a button, does whichever is next.
class DoorLeft : public eng::ComponentOf<DoorLeft> {
 public:
  eng::Ptr<eng::Animator> Mydoor;

  void Reflect(eng::FieldVisitor& v) override;

  void Swing();

  void OnFirstFrame() override;
  void Tick() override;
};

}  // namespace game
