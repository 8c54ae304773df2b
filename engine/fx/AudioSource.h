#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/fx/AudioMixer.h"

namespace eng {

// A sound player: plays its clip through the world's AudioMixer at its volume and pitch (a
// clip the mixer does not have is silent). The playing state runs its course in real time, at
// the pitch's speed, with or without a mixer, so the game sees what it would hear. Volume and
// pitch changes reach the playing sound every frame (an engine hum follows the car).
class AudioSource : public ComponentOf<AudioSource> {
 public:
  std::string clip;
  // Seconds of the clip at pitch 1; a clip the mixer has sets it at Play.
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
  // Plays `sound` once over whatever this source plays, at its volume times `volumeScale`
  // and its pitch; overlapping calls overlap. Unknown names are silent.
  void PlayOneShot(const std::string& sound, float volumeScale = 1.0f);
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;
  void Tick() override;

 private:
  AudioMixer* Mixer() const;

  bool playing_ = false;
  float time_ = 0.0f;
  // A copy (a template's instance) does not share the original's playing sound.
  struct OwnVoice {
    VoiceHandle handle;
    OwnVoice() = default;
    OwnVoice(const OwnVoice&) {}
    OwnVoice& operator=(const OwnVoice&) { return *this; }
  };
  OwnVoice voice_;
};

}  // namespace eng
