#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "engine/core/FrameObserver.h"

namespace game {

// Each world frame's microseconds and heap allocations, in room reserved up front so that
// keeping them allocates nothing while frames run.
class FrameSamples final : public eng::FrameObserver {
 public:
  explicit FrameSamples(size_t frames);

  void FrameBegan() override;
  void StageEnded(eng::FrameStage) override {}
  void FrameEnded() override;

  const std::vector<float>& micros() const { return micros_; }
  // -1 a frame where this build does not count allocations.
  const std::vector<long>& allocations() const { return allocations_; }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point start_;
  long allocationsAtStart_ = 0;
  std::vector<float> micros_;
  std::vector<long> allocations_;
};

}  // namespace game
