#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {

// A sound player. No sound is output yet; the playing state runs its course in real time, at
// the pitch's speed, so the game sees what it would hear.
class AudioSource : public ComponentOf<AudioSource> {
 public:
  std::string clip;
  // Seconds of the clip at pitch 1.
  float clipLength = 1.0f;
  float pitch = 1.0f;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = true;

  void Reflect(FieldVisitor& v) override {
    v("clip", clip)("clipLength", clipLength)("pitch", pitch)("volume", volume)("loop", loop)(
        "playOnAwake", playOnAwake)("isPlaying", playing_)("time", time_);
  }

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;
  void Tick() override;

 private:
  bool playing_ = false;
  float time_ = 0.0f;
};

}  // namespace eng
