#include <emscripten/emscripten.h>

#include "engine/platform/Gamepads.h"

// clang-format off
EM_JS(int, tapdrive_vibrate, (unsigned milliseconds), {
  if (!navigator.vibrate) return 0;
  return navigator.vibrate(milliseconds) ? 1 : 0;
});
// clang-format on

namespace eng {

// In the browser the phone in the hand is the one thing that rumbles; its motor has one speed.
bool RumbleGamepad(int, uint16_t lowMotor, uint16_t highMotor, unsigned milliseconds) {
  if (lowMotor == 0 && highMotor == 0) return false;
  return tapdrive_vibrate(milliseconds) != 0;
}

}  // namespace eng
