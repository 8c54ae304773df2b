#include "game/services/Haptics.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace game {

void Haptics::Transient(float intensity, float sharpness, bool controllerRumble, int controllerId) {
  Transient(HapticPulse{intensity, sharpness, controllerRumble, controllerId});
}

void Haptics::Transient(const HapticPulse& pulse) {
  ++pulses_;
  last_ = pulse;
  if (pulse.controllerRumble && rumble_ && rumble_->Rumble(pulse)) return;
  char line[128];
  std::snprintf(line, sizeof line, "haptic pulse: intensity %.2f, sharpness %.2f, controller %d",
                pulse.intensity, pulse.sharpness, pulse.controllerId);
  eng::Log::Write(line);
}

}  // namespace game
