/*
 * Keeps a clock of its own beside the mixer's voice. Play starts both, Tick passes volume and
 * pitch to the voice and moves the clock on, and Stop, also reached when the source is disabled or
 * a one-shot's time is up, resets both.
 */
#include "engine/fx/AudioSource.h"

#include <cmath>

#include "engine/core/World.h"

namespace eng {

AudioMixer* AudioSource::Mixer() const {
  return world().GetSystem<AudioMixer>();
}

void AudioSource::Play() {
  playing_ = true;
  time_ = 0.0f;
  if (AudioMixer* mixer = Mixer()) {
    // The old voice is stopped before its handle is overwritten; a loop would otherwise run on
    // with nothing left to stop it.
    mixer->Stop(voice_.handle);
    const int id = mixer->ClipId(clip);
    if (id >= 0) clipLength = mixer->ClipSeconds(id);
    voice_.handle = mixer->Start(id, volume, std::fabs(pitch), loop);
  }
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0.0f;
  if (voice_.handle.valid()) {
    if (AudioMixer* mixer = Mixer()) mixer->Stop(voice_.handle);
    voice_.handle = {};
  }
}

void AudioSource::PlayOneShot(const std::string& sound, float volumeScale) {
  if (AudioMixer* mixer = Mixer())
    mixer->Start(mixer->ClipId(sound), volume * volumeScale, std::fabs(pitch), false);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// A disabled source falls silent, as a switched-off speaker does.
void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::Tick() {
  if (!playing_) return;
  if (voice_.handle.valid()) {
    if (AudioMixer* mixer = Mixer()) mixer->Set(voice_.handle, volume, std::fabs(pitch));
  }
  // Sound runs in real time; the pitch speeds it up or slows it down.
  time_ += world().time().unscaledDeltaTime * std::fabs(pitch);
  if (time_ < clipLength) return;
  if (loop && clipLength > 0.0f) {
    // Keeps the overshoot: 2.3 s in a 1 s clip becomes 0.3.
    time_ = std::fmod(time_, clipLength);
  } else {
    Stop();
  }
}

}  // namespace eng
