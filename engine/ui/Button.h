#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {

// A pressable element. The scene binds its handlers to onClick; a click is a press and a
// release on this button while it is interactable, enabled and shown. The pointer reaches it
// through a raycast-target graphic on its object or a child.
class Button : public ComponentOf<Button> {
 public:
  bool interactable = true;
  Event<> onClick;

  void Reflect(FieldVisitor& v) override { v("interactable", interactable); }

  bool Clickable() const { return interactable && isActiveAndEnabled(); }
  // Runs the click handlers now, as a completed click does.
  void Click() { onClick.Invoke(); }
};

}  // namespace eng
