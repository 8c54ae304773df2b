#pragma once

#include "game/services/HapticPulse.h"

struct _SDL_GameController;

namespace game {

// Rumbles a connected game controller through SDL2. Only SDL's game-controller subsystem is
// started, on the first pulse; if it cannot start (no devices, headless) there is just no
// controller.
class SdlControllerRumble : public ControllerRumble {
 public:
  SdlControllerRumble() = default;
  ~SdlControllerRumble() override;
  SdlControllerRumble(const SdlControllerRumble&) = delete;
  SdlControllerRumble& operator=(const SdlControllerRumble&) = delete;

  bool Rumble(const HapticPulse& pulse) override;

  // Length of a transient pulse on a controller's motors.
  static constexpr unsigned kPulseMilliseconds = 60;

 private:
  bool Start();
  _SDL_GameController* Open(int controllerId);

  bool tried_ = false;
  bool started_ = false;
  _SDL_GameController* controller_ = nullptr;
  int openedIndex_ = -2;
};

}  // namespace game
