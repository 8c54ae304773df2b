/*
 * Sends a pulse to a game controller or, failing that, to the log, once the touch and vibration
 * gates let it through. ReadInput opens the touch gate and supplies the settings store that
 * Transient reads.
 */
#include "game/services/Haptics.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/flow/SavedState.h"

namespace game {

void Haptics::Transient(float intensity, float sharpness, bool controllerRumble, int controllerId) {
  Transient(HapticPulse{intensity, sharpness, controllerRumble, controllerId});
}

void Haptics::ReadInput(eng::World& world) {
  // A store set earlier through UseSettings is kept.
  if (!settings_) settings_ = &world.store();
  // A browser counts a touch as the player's only once the finger lifts.
  if (!touched_) {
    const auto* input = world.GetSystem<eng::Input>();
    touched_ = input && input->pointerWentUp();
  }
}

void Haptics::Transient(const HapticPulse& pulse) {
  if (!touched_ || (settings_ && Read(*settings_, saved::vibrationOn) == 0)) return;
  ++pulses_;
  last_ = pulse;
  // A refused rumble falls through to the log line; the pulse is already counted either way.
  if (pulse.controllerRumble && rumble_ && rumble_->Rumble(pulse)) return;
  char line[128];
  std::snprintf(line, sizeof line, "haptic pulse: intensity %.2f, sharpness %.2f, controller %d",
                pulse.intensity, pulse.sharpness, pulse.controllerId);
  eng::Log::Write(line);
}

}  // namespace game
