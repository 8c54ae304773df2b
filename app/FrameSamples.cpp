/*
 * Keeps one time and one allocation count for each begin and end pair, so both lists share an
 * index.
 */
#include "app/FrameSamples.h"

#include "engine/core/HeapCount.h"

namespace game {

FrameSamples::FrameSamples(size_t frames) {
  micros_.reserve(frames);
  allocations_.reserve(frames);
}

void FrameSamples::FrameBegan() {
  allocationsAtStart_ = eng::HeapAllocations();
  start_ = Clock::now();
}

void FrameSamples::FrameEnded() {
  // Read first, so that counting allocations stays out of the frame's time.
  const auto end = Clock::now();
  const long allocations = eng::HeapAllocations();
  micros_.push_back(std::chrono::duration<float, std::micro>(end - start_).count());
  allocations_.push_back(allocations < 0 ? -1 : allocations - allocationsAtStart_);
}

}  // namespace game
