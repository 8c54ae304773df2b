#pragma once

#include <array>
#include <cstddef>

namespace eng {

// The parts of one world frame, in the order they run (docs/engine.md).
enum class FrameStage {
  Input,         // systems read input and lay out the interface; first-frame hooks
  Physics,       // physics ticks and the simulation steps
  Ticks,         // frame ticks
  Routines,      // timed routines
  DelayedCalls,  // delayed calls that fall due
  LateTicks,     // late frame ticks
  Render,        // systems draw
  End,           // end-of-frame routines, deferred destruction, a scene load
  Commit,        // systems' end of frame: the sound mix, queued events
};
inline constexpr size_t kFrameStageCount = 9;
inline constexpr std::array<const char*, kFrameStageCount> kFrameStageNames = {
    "input", "physics", "ticks", "routines", "delayed", "late", "render", "end", "commit"};

// Told where a frame starts, where each stage but the last ends and where the frame ends (which
// ends the last stage); for profiling.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  virtual void FrameBegan() = 0;
  virtual void StageEnded(FrameStage stage) = 0;
  virtual void FrameEnded() = 0;
  // The runner has committed the frame's saves (after FrameEnded).
  virtual void StoreCommitted() {}
};

}  // namespace eng
