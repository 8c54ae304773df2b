/*
 * Keeps a check mark's visibility in step with an on/off state that clicks and callers both change
 * through one setter.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  // State and mark change before the handlers run, so a handler reading them sees the new value.
  isOn = on;
  ShowGraphic();
  onValueChanged.Invoke(isOn);
}

void Toggle::OnCreate() {
  ShowGraphic();
  Button* button = object().GetComponent<Button>();
  if (!button) {
    Log::Write("Toggle on " + object().Path() +
               " has no Button to click; it only switches by code");
    return;
  }
  button->onClick.Add(*this, "SetIsOn", [this] { SetIsOn(!isOn); });
}

void Toggle::ShowGraphic() {
  if (SceneObject* mark = graphic.get()) mark->SetActive(isOn);
}

}  // namespace eng
