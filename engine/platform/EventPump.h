#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/WindowEvents.h"

namespace eng {

// Turns SDL's events into the input layer's feed: the left mouse button as touch 0, real
// touches as fingers (the first finger down takes 0, so a touch screen drives the primary
// pointer), keys and game-controller buttons as keys. Positions become drawable pixels with
// the origin at the bottom left, y up. Controllers are opened as they appear, and the rumble
// (Gamepads.h) uses the live pump's. Only engine/platform and its tests include this header.
class EventPump final : public WindowEvents {
 public:
  explicit EventPump(Input& input);
  ~EventPump() override;
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  void Pump(glm::ivec2 windowSize, glm::ivec2 drawableSize) override;
  void Handle(const SDL_Event& e);
  void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) override;
  bool quitRequested() const override { return quit_; }
  bool TakeFocusLoss() override {
    const bool lost = focusLost_;
    focusLost_ = false;
    return lost;
  }

  // The pump made last and still alive, or null; its controllers are the ones that rumble.
  static EventPump* Current();
  const std::vector<SDL_GameController*>& controllers() const { return controllers_; }

  // Sees every event first; returning true keeps it from the game (an overlay that wants it).
  std::function<bool(const SDL_Event&)> eventFilter;

 private:
  void Pointer(int finger, glm::vec2 position, bool down);
  int FingerSlot(SDL_FingerID id, bool claim);
  void WindowEvent(int event);
  void ControllerDevice(int which, bool added);
  void ControllerButton(int button, bool down);
  void ControllerAxis(int axis, int value);

  Input& input_;
  glm::vec2 scale_{1.0f};
  glm::vec2 drawable_{1.0f};
  glm::vec2 windowSize_{1.0f};
  bool quit_ = false;
  bool focusLost_ = false;
  bool mouseDown_ = false;
  static constexpr int kFingers = 10;
  std::array<SDL_FingerID, kFingers> fingers_{};
  std::array<bool, kFingers> fingerUsed_{};
  std::vector<SDL_GameController*> controllers_;
  bool controllersStarted_ = false;
};

}  // namespace eng
