/*
 * Plays one clip per state: Play sets the state and writes its first pose, and LateTick finds that
 * state by name, advances its time and samples it. There is no stop; a finished state is still
 * sampled each late tick.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {

bool Animator::Play(const std::string& state) {
  for (const AnimationClip& c : states) {
    if (c.name != state) continue;
    state_ = state;
    time_ = 0.0f;
    c.Sample(object(), 0.0f);
    return true;
  }
  Log::Write("Animator: no state \"" + state + "\" on " + object().Path());
  return false;
}

void Animator::OnEnable() {
  // Enabling again keeps the state and time already reached.
  if (!defaultState.empty() && state_.empty()) Play(defaultState);
}

void Animator::LateTick() {
  for (const AnimationClip& c : states) {
    if (c.name != state_) continue;
    time_ += world().time().deltaTime;
    const float len = c.length();
    // A state holds its last pose once its clip has run out, unless it loops.
    if (c.loop && len > 0.0f) {
      while (time_ >= len)
        time_ -= len;
    }
    // For a clip that does not loop, time_ keeps growing past the end and only the sampled time is
    // clamped.
    c.Sample(object(), std::min(time_, len));
    return;
  }
}

}  // namespace eng
