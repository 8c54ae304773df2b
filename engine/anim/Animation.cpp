/*
 * Plays one clip at a time: Play writes the first pose at once, then LateTick advances the time
 * and samples the clip while playing. The current clip is kept by name and looked up again in
 * LateTick, so adding clips in between, which may move the vector's storage, leaves no stale
 * pointer.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {

const AnimationClip* Animation::GetClip(const std::string& name) const {
  for (const AnimationClip& c : clips) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

bool Animation::Play() {
  if (clips.empty()) return false;
  return Play(clip.empty() ? clips.front().name : clip);
}

bool Animation::Play(const std::string& name) {
  const AnimationClip* c = GetClip(name);
  if (!c) {
    Log::Write("Animation: no clip \"" + name + "\" on " + object().Path());
    return false;
  }
  current_ = name;
  time_ = 0.0f;
  playing_ = true;
  c->Sample(object(), 0.0f);
  return true;
}

void Animation::Stop() {
  playing_ = false;
  time_ = 0.0f;
}

void Animation::OnEnable() {
  if (playAutomatically && !playing_) Play();
}

void Animation::LateTick() {
  if (!playing_) return;
  const AnimationClip* c = GetClip(current_);
  if (!c) {
    playing_ = false;
    return;
  }
  time_ += world().time().deltaTime;
  const float len = c->length();
  // At length 1.0, a time of 2.3 wraps to 0.3, keeping the overshoot. A zero length would never
  // leave the loop, so such a clip takes the other branch and stops.
  if (c->loop && len > 0.0f) {
    while (time_ >= len)
      time_ -= len;
  } else if (time_ >= len) {
    c->Sample(object(), len);
    Stop();
    return;
  }
  c->Sample(object(), time_);
}

}  // namespace eng
