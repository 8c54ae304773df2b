#include "engine/fx/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace eng {
namespace {

// Within what the mix can step through; a pitch that is not a number (an edited field) plays
// at the lowest.
float PlayablePitch(float pitch) {
  return pitch >= 0.05f ? std::min(pitch, 8.0f) : 0.05f;
}

}  // namespace

float AudioClip::seconds() const {
  return static_cast<float>(samples.size()) / AudioMixer::kSampleRate;
}

AudioMixer::AudioMixer() : mix_(kMaxBlock), out_(kMaxBlock) {}

void AudioMixer::AddClip(const std::string& name, AudioClip clip) {
  TakeMadeClips();
  if (const auto it = names_.find(name); it != names_.end()) {
    const int id = it->second;
    for (Voice& v : voices_) {
      if (v.clip == id) v.active = false;
    }
    clips_[static_cast<size_t>(id)] = std::move(clip);
    return;
  }
  names_[name] = static_cast<int>(clips_.size());
  clips_.push_back(std::move(clip));
}

void AudioMixer::AddClipsLater(std::future<NamedClips> made) {
  TakeMadeClips();
  made_ = std::move(made);
}

void AudioMixer::TakeMadeClips() {
  if (!made_.valid()) return;
  NamedClips made = made_.get();
  for (auto& [name, clip] : made)
    AddClip(name, std::move(clip));
}

int AudioMixer::ClipId(const std::string& name) {
  TakeMadeClips();
  const auto it = names_.find(name);
  return it == names_.end() ? -1 : it->second;
}

float AudioMixer::ClipSeconds(int clip) {
  TakeMadeClips();
  return clip >= 0 && clip < static_cast<int>(clips_.size())
             ? clips_[static_cast<size_t>(clip)].seconds()
             : 0.0f;
}

VoiceHandle AudioMixer::Start(int clip, float volume, float pitch, bool loop) {
  TakeMadeClips();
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
  v = {clip, 0.0, std::max(volume, 0.0f), PlayablePitch(pitch), loop, true, v.generation + 1};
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
    v->pitch = PlayablePitch(pitch);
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

namespace {

// How many of the next `limit` samples a voice at `base` plays before it reaches the clip's end:
// the first k with base + k * pitch >= length, so stepping by counting and by jumping agree.
int SamplesBeforeEnd(double base, double pitch, double length, int limit) {
  double guess = std::ceil((length - base) / pitch);
  guess = std::clamp(guess, 0.0, static_cast<double>(limit) + 1.0);
  auto k = static_cast<int>(guess);
  while (k > 0 && base + (k - 1) * pitch >= length)
    --k;
  while (k <= limit && base + k * pitch < length)
    ++k;
  return std::min(k, limit);
}

}  // namespace

template <class PlayRun>
void AudioMixer::Step(Voice& v, int n, PlayRun&& play) {
  const std::vector<float>& s = clips_[static_cast<size_t>(v.clip)].samples;
  const auto length = static_cast<double>(s.size());
  int done = 0;
  while (done < n) {
    const int run = SamplesBeforeEnd(v.position, v.pitch, length, n - done);
    play(s, done, run);
    done += run;
    const double end = v.position + run * static_cast<double>(v.pitch);
    if (done == n && end < length) {
      v.position = end;
      return;
    }
    // The clip ran out inside the block: a one-shot ends, a loop goes round.
    if (!v.loop) {
      v.active = false;
      return;
    }
    v.position = std::fmod(end, length);
  }
}

void AudioMixer::Mix(int n) {
  n = std::clamp(n, 0, kMaxBlock);
  const float gain = muted ? 0.0f : std::max(masterVolume, 0.0f);
  const bool anyPlaying =
      std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; });
  if (gain == 0.0f || !anyPlaying) {
    // Silence: the voices only move on, and nothing goes through the knee.
    Advance(n);
    std::fill_n(out_.begin(), n, int16_t{0});
  } else {
    std::fill_n(mix_.begin(), n, 0.0f);
    for (Voice& v : voices_) {
      if (!v.active) continue;
      const double pitch = v.pitch;
      Step(v, n, [&](const std::vector<float>& s, int from, int run) {
        const double start = v.position;
        for (int k = 0; k < run; ++k) {
          // Linear interpolation between neighbours, wrapping for a loop.
          const double p = start + k * pitch;
          const auto at = static_cast<size_t>(p);
          const float t = static_cast<float>(p - static_cast<double>(at));
          const float next = at + 1 < s.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
          mix_[static_cast<size_t>(from + k)] += v.volume * (s[at] + (next - s[at]) * t);
        }
      });
    }
    for (int i = 0; i < n; ++i) {
      // A soft knee instead of a hard clip when many sounds pile up: tanh, by a rational
      // approximation that is cheap per sample; |y| stays within 1, so adding a half and
      // truncating rounds it.
      const float x = std::clamp(mix_[static_cast<size_t>(i)] * gain, -3.0f, 3.0f);
      const float y = x * (27.0f + x * x) / (27.0f + 9.0f * x * x) * 32767.0f;
      out_[static_cast<size_t>(i)] = static_cast<int16_t>(y + (y < 0.0f ? -0.5f : 0.5f));
    }
  }
  outSize_ = n;
  if (sink && n > 0) sink(out_.data(), n);
}

void AudioMixer::Advance(int n) {
  n = std::clamp(n, 0, kMaxBlock);
  for (Voice& v : voices_) {
    if (v.active) Step(v, n, [](const std::vector<float>&, int, int) {});
  }
}

void AudioMixer::EndFrame(World& world) {
  carry_ += static_cast<double>(world.time().unscaledDeltaTime) * kSampleRate;
  // The slack absorbs a float frame time a hair short of a whole sample count.
  const int n =
      static_cast<int>(std::min(std::floor(carry_ + 1e-3), static_cast<double>(kMaxBlock)));
  carry_ = std::max(carry_ - n, 0.0);
  // With nothing to hear it (no sound device) the voices move on exactly as if mixed.
  if (sink) {
    Mix(n);
  } else {
    Advance(n);
    outSize_ = 0;
  }
}

}  // namespace eng
