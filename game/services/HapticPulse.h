#pragma once

namespace game {

// One transient haptic pulse: intensity and sharpness from 0 to 1, whether a game controller
// may rumble with it, and which controller (-1: any).
struct HapticPulse {
  float intensity = 1.0f;
  float sharpness = 0.1f;
  bool controllerRumble = true;
  int controllerId = -1;
};

// Rumbles a game controller; false when there is none to rumble.
class ControllerRumble {
 public:
  virtual ~ControllerRumble() = default;
  virtual bool Rumble(const HapticPulse& pulse) = 0;
};

}  // namespace game
