#include "engine/platform/Gamepads.h"

#include "engine/platform/EventPump.h"

namespace eng {

// Any negative index picks the first controller, and an index past the open ones gives false. SDL
// reports success as 0.
bool RumbleGamepad(int index, uint16_t lowMotor, uint16_t highMotor, unsigned milliseconds) {
  const EventPump* pump = EventPump::Current();
  if (!pump) return false;
  const auto& open = pump->controllers();
  const size_t at = index < 0 ? 0 : static_cast<size_t>(index);
  if (at >= open.size()) return false;
  return SDL_GameControllerRumble(open[at], lowMotor, highMotor, milliseconds) == 0;
}

}  // namespace eng
