#pragma once

#include "game/services/HapticPulse.h"

namespace game {

// Rumbles a game controller the platform's event pump has open (engine/platform/Gamepads.h).
// With no window or no controller there is none, and the haptics fall back to the log.
class SdlControllerRumble : public ControllerRumble {
 public:
  bool Rumble(const HapticPulse& pulse) override;

  // Length of a transient pulse on a controller's motors.
  static constexpr unsigned kPulseMilliseconds = 60;
};

}  // namespace game
