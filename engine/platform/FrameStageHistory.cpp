/*
 * Times world frames as laps of one stopwatch: each hook closes its row with the time since the
 * previous hook. The next frame's start closes the last row and stores the finished frame in the
 * ring.
 */
#include "engine/platform/FrameStageHistory.h"

#include "engine/core/World.h"

namespace eng {

const char* FrameStageHistory::Name(size_t row) {
  if (row < kFrameStageCount) return kFrameStageNames[row];
  return row == kStore ? "store" : "swap + events";
}

void FrameStageHistory::Install(World& world) {
  // Installing twice would make next_ point at this object, and every forwarded call would recurse
  // forever.
  if (world.frameObserver() == this) return;
  next_ = world.frameObserver();
  world.SetFrameObserver(this);
}

void FrameStageHistory::Close(size_t row) {
  const Clock::time_point now = Clock::now();
  current_[row] = std::chrono::duration<float, std::milli>(now - last_).count();
  last_ = now;
}

void FrameStageHistory::FrameBegan() {
  if (started_) {
    Close(kBetween);
    // newest_ starts at 239, so the first stored frame lands in slot 0.
    newest_ = (newest_ + 1) % kHistory;
    for (size_t row = 0; row < kRows; ++row)
      history_[row][static_cast<size_t>(newest_)] = current_[row];
  } else {
    started_ = true;
    last_ = Clock::now();
  }
  current_.fill(0.0f);
  if (next_) next_->FrameBegan();
}

void FrameStageHistory::StageEnded(FrameStage stage) {
  if (started_ && static_cast<size_t>(stage) < kFrameStageCount) Close(static_cast<size_t>(stage));
  if (next_) next_->StageEnded(stage);
}

void FrameStageHistory::FrameEnded() {
  if (started_) Close(kFrameStageCount - 1);
  if (next_) next_->FrameEnded();
}

void FrameStageHistory::StoreCommitted() {
  if (started_) Close(kStore);
  if (next_) next_->StoreCommitted();
}

// Slots not yet filled count as zero.
float FrameStageHistory::average(size_t row) const {
  float sum = 0.0f;
  for (float ms : history_[row])
    sum += ms;
  return sum / kHistory;
}

}  // namespace eng
