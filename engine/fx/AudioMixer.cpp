#include "engine/fx/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace eng {

float AudioClip::seconds() const {
  return static_cast<float>(samples.size()) / AudioMixer::kSampleRate;
}

AudioMixer::AudioMixer() : mix_(kMaxBlock), out_(kMaxBlock) {}

void AudioMixer::AddClip(const std::string& name, AudioClip clip) {
  if (const int id = ClipId(name); id >= 0) {
    for (Voice& v : voices_) {
      if (v.clip == id) v.active = false;
    }
    clips_[static_cast<size_t>(id)] = std::move(clip);
    return;
  }
  names_[name] = static_cast<int>(clips_.size());
  clips_.push_back(std::move(clip));
}

int AudioMixer::ClipId(const std::string& name) const {
  const auto it = names_.find(name);
  return it == names_.end() ? -1 : it->second;
}

float AudioMixer::ClipSeconds(int clip) const {
  return clip >= 0 && clip < static_cast<int>(clips_.size())
             ? clips_[static_cast<size_t>(clip)].seconds()
             : 0.0f;
}

VoiceHandle AudioMixer::Start(int clip, float volume, float pitch, bool loop) {
  if (clip < 0 || clip >= static_cast<int>(clips_.size()) ||
      clips_[static_cast<size_t>(clip)].samples.empty()) {
    return {};
  }
  int slot = -1;
  for (int i = 0; i < kVoices && slot < 0; ++i) {
    if (!voices_[static_cast<size_t>(i)].active) slot = i;
  }
  if (slot < 0) {
    // A burst of sounds takes the place of the quietest short one; loops keep theirs.
    float quietest = 1e9f;
    for (int i = 0; i < kVoices; ++i) {
      const Voice& v = voices_[static_cast<size_t>(i)];
      if (!v.loop && v.volume < quietest) quietest = v.volume, slot = i;
    }
    if (slot < 0) return {};
  }
  Voice& v = voices_[static_cast<size_t>(slot)];
  v = {clip, 0.0,  std::max(volume, 0.0f), std::clamp(pitch, 0.05f, 8.0f),
       loop, true, v.generation + 1};
  return {slot, v.generation};
}

AudioMixer::Voice* AudioMixer::Find(VoiceHandle h) {
  if (h.slot < 0 || h.slot >= kVoices) return nullptr;
  Voice& v = voices_[static_cast<size_t>(h.slot)];
  return v.active && v.generation == h.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceHandle h) const {
  return const_cast<AudioMixer*>(this)->Find(h);
}

void AudioMixer::Set(VoiceHandle h, float volume, float pitch) {
  if (Voice* v = Find(h)) {
    v->volume = std::max(volume, 0.0f);
    v->pitch = std::clamp(pitch, 0.05f, 8.0f);
  }
}

void AudioMixer::Stop(VoiceHandle h) {
  if (Voice* v = Find(h)) v->active = false;
}

bool AudioMixer::Playing(VoiceHandle h) const {
  return Find(h) != nullptr;
}

int AudioMixer::playingCount() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void AudioMixer::Mix(int n) {
  n = std::clamp(n, 0, kMaxBlock);
  std::fill_n(mix_.begin(), n, 0.0f);
  for (Voice& v : voices_) {
    if (!v.active) continue;
    const std::vector<float>& s = clips_[static_cast<size_t>(v.clip)].samples;
    const double length = static_cast<double>(s.size());
    for (int i = 0; i < n; ++i) {
      if (v.position >= length) {
        if (!v.loop) {
          v.active = false;
          break;
        }
        v.position = std::fmod(v.position, length);
      }
      // Linear interpolation between neighbours, wrapping for a loop.
      const auto at = static_cast<size_t>(v.position);
      const float t = static_cast<float>(v.position - static_cast<double>(at));
      const float next = at + 1 < s.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
      mix_[static_cast<size_t>(i)] += v.volume * (s[at] + (next - s[at]) * t);
      v.position += v.pitch;
    }
  }
  const float gain = muted ? 0.0f : std::max(masterVolume, 0.0f);
  for (int i = 0; i < n; ++i) {
    // A soft knee instead of a hard clip when many sounds pile up: tanh, by a rational
    // approximation that is cheap per sample.
    const float x = std::clamp(mix_[static_cast<size_t>(i)] * gain, -3.0f, 3.0f);
    const float y = x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
    out_[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(y * 32767.0f));
  }
  outSize_ = n;
  if (sink && n > 0) sink(out_.data(), n);
}

void AudioMixer::EndFrame(World& world) {
  carry_ += static_cast<double>(world.time().unscaledDeltaTime) * kSampleRate;
  // The slack absorbs a float frame time a hair short of a whole sample count.
  const int n =
      static_cast<int>(std::min(std::floor(carry_ + 1e-3), static_cast<double>(kMaxBlock)));
  carry_ = std::max(carry_ - n, 0.0);
  Mix(n);
}

}  // namespace eng
