#include "game/services/SdlControllerRumble.h"

#include <algorithm>
#include <cstdint>

#include "engine/platform/Gamepads.h"

namespace game {

bool SdlControllerRumble::Rumble(const HapticPulse& pulse) {
  // Sharp pulses go to the high-frequency motor, soft ones to the low-frequency motor.
  const float intensity = std::clamp(pulse.intensity, 0.0f, 1.0f);
  const float sharpness = std::clamp(pulse.sharpness, 0.0f, 1.0f);
  const auto low = static_cast<uint16_t>(0xFFFF * intensity * (1.0f - sharpness));
  const auto high = static_cast<uint16_t>(0xFFFF * intensity * sharpness);
  return eng::RumbleGamepad(pulse.controllerId, low, high, kPulseMilliseconds);
}

}  // namespace game
