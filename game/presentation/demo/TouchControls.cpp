/*
 * Turns held buttons into axis values of -1, 0 or 1 for a caller that asks by name.
 */
#include "game/presentation/demo/TouchControls.h"

#include <cstring>

namespace game {
namespace {

// An unbound button reads as not held.
float Held(eng::Ptr<eng::HoldButton>& button) {
  eng::HoldButton* b = button.get();
  return b && b->held() ? 1.0f : 0.0f;
}

}  // namespace

void TouchControls::Reflect(eng::FieldVisitor& v) {
  v("throttle", throttle)("reverse", reverse)("brake", brake)("left", left)("right", right);
}

float TouchControls::GetAxis(const char* name) {
  // Opposite buttons held together cancel to 0.
  if (std::strcmp(name, "Vertical") == 0) return Held(throttle) - Held(reverse);
  if (std::strcmp(name, "Horizontal") == 0) return Held(right) - Held(left);
  if (std::strcmp(name, "Jump") == 0) return Held(brake);
  return 0.0f;
}

}  // namespace game
