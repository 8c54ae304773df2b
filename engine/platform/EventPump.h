#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Input;

// Turns SDL's events into the input layer's feed: the left mouse button as touch 0, real
// touches as fingers (the first finger down takes 0, so a touch screen drives the primary
// pointer), keys and game-controller buttons as keys. Positions become drawable pixels with
// the origin at the bottom left, y up. Controllers are opened as they appear so the haptics
// can rumble them.
class EventPump {
 public:
  explicit EventPump(Input& input);
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // Drains SDL's queue. `windowSize` is in window coordinates, `drawableSize` in pixels.
  void Pump(glm::ivec2 windowSize, glm::ivec2 drawableSize);
  void Handle(const SDL_Event& e);
  void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);

  // True once the window was closed or the application asked to quit.
  bool quitRequested() const { return quit_; }
  // True when the window lost the focus, was minimised or hidden since the last call.
  bool TakeFocusLoss() {
    const bool lost = focusLost_;
    focusLost_ = false;
    return lost;
  }

  // Sees every pointer event before the game; returning true keeps it from the game (a
  // panel drawn over everything). A finger the game holds is released to it first.
  std::function<bool(int finger, glm::vec2 position, bool down)> pointerFilter;

 private:
  void Pointer(int finger, glm::vec2 position, bool down);
  int FingerSlot(SDL_FingerID id, bool claim);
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
