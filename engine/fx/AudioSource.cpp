#include "engine/fx/AudioSource.h"

#include <cmath>

#include "engine/core/World.h"

namespace eng {

void AudioSource::Play() {
  playing_ = true;
  time_ = 0.0f;
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0.0f;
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
  // Sound runs in real time; the pitch speeds it up or slows it down.
  time_ += world().time().unscaledDeltaTime * std::fabs(pitch);
  if (time_ < clipLength) return;
  if (loop && clipLength > 0.0f) {
    time_ = std::fmod(time_, clipLength);
  } else {
    Stop();
  }
}

}  // namespace eng
