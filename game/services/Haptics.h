#pragma once

#include <memory>

#include "engine/core/FrameSystem.h"
#include "game/services/HapticPulse.h"

namespace game {

// The haptics package: a transient pulse. On desktop it rumbles a connected game controller
// when the pulse allows it; otherwise the pulse is a log line.
class Haptics : public eng::FrameSystem {
 public:
  // With no rumble device, every pulse is a log line.
  explicit Haptics(std::unique_ptr<ControllerRumble> rumble = nullptr)
      : rumble_(std::move(rumble)) {}

  void Transient(float intensity, float sharpness, bool controllerRumble = true,
                 int controllerId = -1);
  void Transient(const HapticPulse& pulse);

  int pulses() const { return pulses_; }
  const HapticPulse& lastPulse() const { return last_; }

 private:
  std::unique_ptr<ControllerRumble> rumble_;
  int pulses_ = 0;
  HapticPulse last_;
};

}  // namespace game
