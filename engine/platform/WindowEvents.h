#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

namespace eng {

class Input;

// The window's events as the frame loop and the app see them. The SDL pump behind it stays
// inside engine/platform, so no header above this layer needs SDL.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;

  // Drains the queue. `windowSize` is in window coordinates, `drawableSize` in pixels.
  virtual void Pump(glm::ivec2 windowSize, glm::ivec2 drawableSize) = 0;
  virtual void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) = 0;
  // True once the window was closed or the application asked to quit.
  virtual bool quitRequested() const = 0;
  // True when the window lost the focus, was minimised or hidden since the last call.
  virtual bool TakeFocusLoss() = 0;

  // Sees every pointer event before the game; returning true keeps it from the game (a
  // panel drawn over everything). A finger the game holds is released to it first.
  std::function<bool(int finger, glm::vec2 position, bool down)> pointerFilter;
  // Drops the window's pointer events unseen: a replay plays the recorded ones instead.
  bool pointerIgnored = false;

 protected:
  // One pointer event for `input`, through pointerIgnored and pointerFilter.
  void FeedPointer(Input& input, int finger, glm::vec2 position, bool down) const;
};

// The SDL event pump feeding `input`; it also opens the game controllers as they appear.
std::unique_ptr<WindowEvents> OpenWindowEvents(Input& input);

}  // namespace eng
