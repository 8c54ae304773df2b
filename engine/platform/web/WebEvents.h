#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/platform/WindowEvents.h"

namespace eng {

// The page's events as the input layer's feed, from the browser's callbacks: touches as fingers
// (the first finger down takes 0, the primary pointer), the left mouse button as finger 0, and
// the arrow, space, escape and return keys. Positions become drawable pixels with the origin
// at the bottom left, y up; the page's safe-area insets come along on the first frame and after
// every resize. The page going hidden counts as a focus loss, and lets go of every
// finger, since their lifts are never seen.
class WebEvents final : public WindowEvents {
 public:
  explicit WebEvents(Input& input);
  ~WebEvents() override;
  WebEvents(const WebEvents&) = delete;
  WebEvents& operator=(const WebEvents&) = delete;

  // The browser delivers events between frames, so there is no queue to drain.
  void Pump(glm::ivec2 windowSize, glm::ivec2 drawableSize) override;
  void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) override;
  // A page is never closed from inside; leaving it is a visibility change.
  bool quitRequested() const override { return false; }
  bool TakeFocusLoss() override;
  // True when the page was resized or turned since the last call.
  bool TakeResize();

  // From the browser's callbacks (WebEvents.cpp). `css` is relative to the canvas.
  void Touch(long id, glm::vec2 css, bool down);
  void Mouse(glm::vec2 css, bool down);
  void Key(const char* code, bool down);
  void Hidden();
  void Resized() { resized_ = insetsStale_ = true; }

  // Called as the page goes hidden: it may never be shown again.
  std::function<void()> onHidden;

 private:
  glm::vec2 ToPixels(glm::vec2 css) const;
  // The page's safe-area insets, in drawable pixels, into the input system.
  void ReadInsets();
  void Pointer(int finger, glm::vec2 position, bool down);
  int FingerSlot(long id, bool claim);

  Input& input_;
  glm::vec2 css_{1.0f};
  glm::vec2 scale_{1.0f};
  bool mouseDown_ = false;
  bool focusLost_ = false;
  bool resized_ = false;
  bool insetsStale_ = true;
  static constexpr int kFingers = 10;
  static constexpr long kFree = -1;
  std::array<long, kFingers> fingers_;
};

}  // namespace eng
