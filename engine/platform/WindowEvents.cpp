/*
 * Decides whether a pointer event reaches the game's input.
 */
#include "engine/platform/WindowEvents.h"

#include "engine/input/Input.h"

namespace eng {

void WindowEvents::FeedPointer(Input& input, int finger, glm::vec2 position, bool down) const {
  if (pointerIgnored) return;
  if (pointerFilter && pointerFilter(finger, position, down)) {
    // Only a finger the game holds needs this release; otherwise the event is simply swallowed.
    if (input.fedDown(finger)) input.FeedPointer(finger, position, false);
    return;
  }
  input.FeedPointer(finger, position, down);
}

}  // namespace eng
