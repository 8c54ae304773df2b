/*
 * Measures the time between calls on the steady clock, so changes to the system's wall clock
 * cannot bend a step.
 */
#include "engine/platform/FrameClock.h"

namespace eng {

float FrameClock::Tick() {
  const auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    return kFirstFrame;
  }
  const double seconds = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return Cap(seconds);
}

}  // namespace eng
