#pragma once

#include <cstdint>

namespace eng {

// Runs a game controller's motors for `milliseconds`, through the controllers the event pump
// has open: `index` in the order they were connected, -1 for the first. False when there is
// none (no window, no controller) or it cannot rumble.
bool RumbleGamepad(int index, uint16_t lowMotor, uint16_t highMotor, unsigned milliseconds);

}  // namespace eng
