#pragma once

#include <array>
#include <chrono>
#include <cstddef>

#include "engine/core/FrameObserver.h"

namespace eng {

class World;

// The inspector's frame graph: the last kHistory world frames in milliseconds, by the stages
// the world tells its observer, then the store's commit and the time between frames (the
// buffer swap, the event pump and the wait). Installed in front of the world's observer, it
// passes every call on, so --profile sees the same frames.
class FrameStageHistory final : public FrameObserver {
 public:
  static constexpr size_t kStore = kFrameStageCount;
  static constexpr size_t kBetween = kFrameStageCount + 1;
  static constexpr size_t kRows = kFrameStageCount + 2;
  static constexpr int kHistory = 240;

  static const char* Name(size_t row);

  // Watches `world`'s frames from its next one on, ahead of the observer it has; that one must
  // stay installed under it.
  void Install(World& world);

  void FrameBegan() override;
  void StageEnded(FrameStage stage) override;
  void FrameEnded() override;
  void StoreCommitted() override;

  // Oldest first from `newest() + 1`, as a ring.
  const std::array<float, kHistory>& history(size_t row) const { return history_[row]; }
  int newest() const { return newest_; }
  float average(size_t row) const;

 private:
  using Clock = std::chrono::steady_clock;

  // Closes `row` at now.
  void Close(size_t row);

  FrameObserver* next_ = nullptr;
  bool started_ = false;
  Clock::time_point last_{};
  std::array<float, kRows> current_{};
  std::array<std::array<float, kHistory>, kRows> history_{};
  int newest_ = kHistory - 1;
};

}  // namespace eng
