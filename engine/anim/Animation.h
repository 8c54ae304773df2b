#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace eng {

// A legacy clip player: named clips, one of them the default. A playing clip advances by game
// time after the frame ticks (at the late tick) and writes its curves onto the object; a clip
// that does not loop stops on its last frame.
class Animation : public ComponentOf<Animation> {
 public:
  std::vector<AnimationClip> clips;
  // The default clip's name; empty means the first clip.
  std::string clip;
  bool playAutomatically = true;

  void Reflect(FieldVisitor& v) override {
    v("clip", clip)("playAutomatically", playAutomatically)("playing", playing_)(
        "current", current_)("time", time_);
  }

  void AddClip(AnimationClip c) { clips.push_back(std::move(c)); }
  const AnimationClip* GetClip(const std::string& name) const;

  // Plays the default clip from its start; false when there is no such clip.
  bool Play();
  // Plays the named clip from its start, stopping any other; false (and a log line) when the
  // clip is missing.
  bool Play(const std::string& name);
  // Stops and rewinds; the object keeps the pose it has.
  void Stop();
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(const std::string& name) const { return playing_ && current_ == name; }
  const std::string& currentClip() const { return current_; }
  float time() const { return time_; }

  void OnEnable() override;
  void LateTick() override;

 private:
  bool playing_ = false;
  std::string current_;
  float time_ = 0.0f;
};

}  // namespace eng
