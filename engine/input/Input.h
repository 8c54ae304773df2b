#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/core/Screen.h"
#include "engine/input/InputTap.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are screen pixels, origin at the bottom
// left, y up.
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class Key {
  Up,
  Down,
  Left,
  Right,
  W,
  A,
  S,
  D,
  Space,
  Escape,
  Return,
  C,
  E,
  F,
  H,
  O,
  P,
  Q,
  T,
  F1,
  Count
};

// Lower-case key names for scripts and logs: "up", "down", "left", "right", "space",
// "escape", "return", "f1", and single letters.
const char* KeyName(Key key);
bool KeyFromName(const std::string& name, Key& key);

// Per-frame input. The platform (or a scenario) feeds raw pointer and key states between
// frames; at the input step of the frame they become this frame's touches, pointer flags and
// keys. On desktop the left mouse button is touch 0; the primary pointer is the first touch.
// A press that begins outside the safe area (in the bars beside a wide screen's game, under a
// notch, on a home indicator) makes no touch at all until the finger lifts: nothing of the
// game is there, and a panel's backdrop does not reach there to keep it off the track.
class Input : public FrameSystem, public Screen {
 public:
  // Fingers are numbered from 0 (the mouse) to one less than this, as the window tracks them.
  static constexpr int kMaxFingers = 10;

  Input();

  // Raw feed, applied at the next input step.
  void FeedPointer(int fingerId, glm::vec2 position, bool down);
  void FeedKey(Key key, bool down);
  void SetScreenSize(glm::vec2 pixels) { screenSize_ = pixels; }
  void SetSafeInsets(const SafeInsets& insets) { insets_ = insets; }
  // Sees every feed from now on (a recording); null stops it.
  void SetTap(InputTap* tap) { tap_ = tap; }
  glm::vec2 screenSize() const override { return screenSize_; }
  SafeInsets safeInsets() const override { return insets_; }

  void ReadInput(World& world) override;

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const;  // checked

  // The primary pointer (touch 0 / the left mouse button).
  glm::vec2 pointerPosition() const { return pointerPosition_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerWentDown() const { return pointerDown_; }
  bool pointerWentUp() const { return pointerUp_; }

  bool GetKey(Key k) const;
  bool GetKeyDown(Key k) const;
  bool GetKeyUp(Key k) const;
  // "Vertical" (up/down, W/S), "Horizontal" (right/left, D/A), "Jump" (space), in -1..1.
  float GetAxis(const std::string& name) const;

  // True when an active raycast-target interface element is under that finger. The interface
  // layer installs the query; until then it answers no.
  bool IsOverInterface(int fingerId) const;
  void SetInterfaceQuery(std::function<bool(glm::vec2 screenPosition)> query);

  // The last fed position of a finger (or the mouse for 0), down or not.
  glm::vec2 fedPosition(int fingerId) const;
  bool fedDown(int fingerId) const;

 private:
  // A finger as fed; a press and a release between two frames are both kept, so a quick tap
  // shows as began in one frame and ended in the next.
  struct RawPointer {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    bool down = false;
    bool pressPending = false;
    bool releasePending = false;
    bool touching = false;
    glm::vec2 reported{0.0f};
  };
  struct KeyState {
    bool raw = false;
    bool pressPending = false;
    bool releasePending = false;
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
  };
  RawPointer& Raw(int fingerId);
  const RawPointer* FindRaw(int fingerId) const;

  std::vector<RawPointer> raw_;
  std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
  glm::vec2 screenSize_{kDefaultWidth, kDefaultHeight};
  SafeInsets insets_;
  std::vector<Touch> touches_;
  glm::vec2 pointerPosition_{0.0f};
  bool pointerHeld_ = false;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  std::function<bool(glm::vec2)> interfaceQuery_;
  InputTap* tap_ = nullptr;
};

}  // namespace eng
