#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ptr.h"

namespace eng {

class SceneObject;

// An on/off switch. Each click of the Button on its object flips isOn; onValueChanged hears
// every change with the new value, and `graphic` (the check mark) is shown exactly while on.
class Toggle : public ComponentOf<Toggle> {
 public:
  bool isOn = false;
  Ptr<SceneObject> graphic;
  Event<bool> onValueChanged;

  void Reflect(FieldVisitor& v) override { v("isOn", isOn)("graphic", graphic); }

  // Sets the state; the handlers run only when it changes.
  void SetIsOn(bool on);

  void OnCreate() override;

 private:
  void ShowGraphic();
};

}  // namespace eng
