#pragma once

#include <memory>

#include "engine/core/FrameSystem.h"
#include "game/services/HapticPulse.h"

namespace eng {
class PrefStore;
}

namespace game {

// The haptics package: a transient pulse. On desktop it rumbles a connected game controller
// when the pulse allows it; otherwise the pulse is a log line. With the player's vibration
// setting off (read from the store at each pulse) nothing is felt and nothing is counted.
// Where the device refuses to vibrate before the player has touched the page (a browser),
// pulses until the first touch is lifted are skipped, not kept for later.
class Haptics : public eng::FrameSystem {
 public:
  // With no rumble device, every pulse is a log line.
  explicit Haptics(std::unique_ptr<ControllerRumble> rumble = nullptr)
      : rumble_(std::move(rumble)) {}

  void Transient(float intensity, float sharpness, bool controllerRumble = true,
                 int controllerId = -1);
  void Transient(const HapticPulse& pulse);

  // The store the vibration setting is read from; the world's, from its first frame on.
  void UseSettings(const eng::PrefStore& store) { settings_ = &store; }
  void ReadInput(eng::World& world) override;
  void WaitForFirstTouch() { touched_ = false; }
  bool touched() const { return touched_; }

  int pulses() const { return pulses_; }
  const HapticPulse& lastPulse() const { return last_; }

 private:
  std::unique_ptr<ControllerRumble> rumble_;
  const eng::PrefStore* settings_ = nullptr;
  bool touched_ = true;
  int pulses_ = 0;
  HapticPulse last_;
};

}  // namespace game
