#include "game/services/SdlControllerRumble.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace game {

SdlControllerRumble::~SdlControllerRumble() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlControllerRumble::Start() {
  if (tried_) return started_;
  tried_ = true;
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) {
    eng::Log::Write(std::string("haptics: no game-controller support: ") + SDL_GetError());
  }
  return started_;
}

SDL_GameController* SdlControllerRumble::Open(int controllerId) {
  SDL_GameControllerUpdate();
  if (controller_ && SDL_GameControllerGetAttached(controller_) && openedIndex_ == controllerId) {
    return controller_;
  }
  if (controller_) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (controllerId >= 0 && i != controllerId) continue;
    controller_ = SDL_GameControllerOpen(i);
    if (controller_) break;
  }
  openedIndex_ = controller_ ? controllerId : -2;
  return controller_;
}

bool SdlControllerRumble::Rumble(const HapticPulse& pulse) {
  if (!Start()) return false;
  SDL_GameController* controller = Open(pulse.controllerId);
  if (!controller) return false;
  // Sharp pulses go to the high-frequency motor, soft ones to the low-frequency motor.
  const float intensity = std::clamp(pulse.intensity, 0.0f, 1.0f);
  const float sharpness = std::clamp(pulse.sharpness, 0.0f, 1.0f);
  const auto low = static_cast<Uint16>(0xFFFF * intensity * (1.0f - sharpness));
  const auto high = static_cast<Uint16>(0xFFFF * intensity * sharpness);
  return SDL_GameControllerRumble(controller, low, high, kPulseMilliseconds) == 0;
}

}  // namespace game
