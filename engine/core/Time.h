#pragma once

#include <cstdint>

namespace eng {

// Clock values of the current frame. Game time follows timeScale and stands still while
// paused; unscaled time does neither.
struct GameTime {
  float deltaTime = 0.0f;          // scaled; during physics ticks it reads fixedDeltaTime
  float unscaledDeltaTime = 0.0f;  // the frame's real length
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  double time = 0.0;          // scaled game time since start
  double unscaledTime = 0.0;  // unscaled time since start
  double fixedTime = 0.0;     // game time of the last physics tick
  uint64_t frameCount = 0;
  bool inPhysicsTick = false;
  // While set, frames carry no game time: deltaTime is 0, so movement, physics steps, timed
  // waits and delayed calls hold where they are; frames, hooks and unscaled time go on.
  bool paused = false;

  float effectiveScale() const { return paused ? 0.0f : timeScale; }
};

// The time scales a script, a recording or the inspector may set: enough to fast-forward a
// session, not so much that one frame leaps over whole levels.
constexpr float kMaxTimeScale = 100.0f;
// NaN is no time scale either.
inline bool ValidTimeScale(float scale) {
  return scale >= 0.0f && scale <= kMaxTimeScale;
}

}  // namespace eng
