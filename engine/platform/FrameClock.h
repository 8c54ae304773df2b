#pragma once

#include <chrono>

namespace eng {

// Real time between frames, capped so a stall (a slow load, a dragged window) never turns
// into one huge step that teleports the car.
class FrameClock {
 public:
  static constexpr float kMaxFrame = 0.1f;
  static constexpr float kFirstFrame = 1.0f / 60.0f;

  // Seconds since the previous call (the first call gives kFirstFrame), capped.
  float Tick();
  static float Cap(double seconds) {
    if (!(seconds > 0.0)) return 0.0f;
    return seconds > kMaxFrame ? kMaxFrame : static_cast<float>(seconds);
  }

 private:
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

}  // namespace eng
