/*
 * Splits a windowed frame into stages by lap times, and publishes them to the ring when the next
 * frame starts.
 */
#include "engine/platform/FrameStages.h"

namespace eng {

void FrameStages::Mark(Stage stage) {
  const Clock::time_point now = Clock::now();
  if (started_) current_[stage] += std::chrono::duration<float, std::milli>(now - last_).count();
  last_ = now;
}

void FrameStages::FrameStart() {
  // The first call only sets the starting time, as there is no finished frame to store.
  if (!started_) {
    started_ = true;
    last_ = Clock::now();
    return;
  }
  Mark(kSwapEvents);
  newest_ = (newest_ + 1) % kHistory;
  for (int s = 0; s < kStages; ++s) {
    history_[s][newest_] = current_[s];
    current_[s] = 0.0f;
  }
}

float FrameStages::average(Stage stage) const {
  float sum = 0.0f;
  for (float ms : history_[stage])
    sum += ms;
  return sum / kHistory;
}

}  // namespace eng
