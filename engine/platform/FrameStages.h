#pragma once

#include <array>
#include <chrono>

namespace eng {

// Where a windowed frame's time goes, as far as the frame's own hooks can see it, kept for
// the last kHistory frames in milliseconds. The marks come in frame order; each closes the
// stage that ran since the previous mark.
class FrameStages {
 public:
  enum Stage { kInputPhysics, kUpdate, kRender, kInspector, kSwapEvents, kStages };
  static constexpr int kHistory = 240;
  static constexpr std::array<const char*, kStages> kNames = {"input + physics", "update", "render",
                                                              "inspector", "swap + events"};

  // The frame begins: the time since the last mark was swap, events and the wait.
  void FrameStart();
  // Closes `stage` at now; a stage closed twice in a frame adds up.
  void Mark(Stage stage);

  // Oldest first from `newest() + 1`, as a ring.
  const std::array<float, kHistory>& history(Stage stage) const { return history_[stage]; }
  int newest() const { return newest_; }
  float average(Stage stage) const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_{};
  bool started_ = false;
  std::array<float, kStages> current_{};
  std::array<std::array<float, kHistory>, kStages> history_{};
  int newest_ = kHistory - 1;
};

}  // namespace eng
