/*
 * Renders a tone sample by sample: the gliding frequency advances a phase, the phase picks a point
 * on the wave, and an envelope scales it before it is added to what the clip already holds.
 */
#include "engine/fx/Synth.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The low 24 bits map to -1 up to just below 1. A zero state would stay zero for good, which is
// why the constructor swaps a zero seed for 1.
float Synth::Noise() {
  // xorshift32: cheap, seeded, the same on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x800000) - 1.0f;
}

void Synth::Add(AudioClip& clip, const Tone& t, float at) {
  constexpr float kTwoPi = 6.28318530718f;
  const float rate = AudioMixer::kSampleRate;
  const auto first = static_cast<size_t>(std::max(at, 0.0f) * rate);
  const auto count = static_cast<size_t>(std::clamp(t.seconds, 0.0f, 30.0f) * rate);
  if (clip.samples.size() < first + count) clip.samples.resize(first + count, 0.0f);
  // Kept at 1 Hz or more, since the glide divides by one and raises their ratio to a power.
  const float from = std::max(t.from, 1.0f), to = std::max(t.to, 1.0f);
  float phase = 0.0f, smooth = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    const float s = static_cast<float>(i) / rate;
    const float k = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    // Equal times give equal ratios: 200 to 800 Hz passes 400 halfway.
    float hz = from * std::pow(to / from, k);
    if (t.vibratoHz > 0.0f) hz *= 1.0f + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * s);
    // Summed in cycles rather than computed from s, so a changing frequency never makes the wave
    // jump.
    phase += hz / rate;
    phase -= std::floor(phase);
    float v = 0.0f;
    switch (t.wave) {
      case Wave::Sine:
        v = std::sin(kTwoPi * phase);
        break;
      case Wave::Triangle:
        v = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        break;
      case Wave::Square:
        v = phase < 0.5f ? 0.7f : -0.7f;
        break;
      case Wave::Saw:
        v = 2.0f * phase - 1.0f;
        break;
      case Wave::Noise:
        // A low-pass filter; the limit below 1 keeps it from freezing at zero.
        smooth += (Noise() - smooth) * (1.0f - std::clamp(t.smoothing, 0.0f, 0.995f));
        v = smooth;
        break;
    }
    float level = t.attack > 0.0f ? std::min(s / t.attack, 1.0f) : 1.0f;
    // 1.0986 is ln 3, so one decay time leaves a third.
    if (t.decay > 0.0f && s > t.attack) level *= std::exp(-(s - t.attack) * 1.0986f / t.decay);
    clip.samples[first + i] += v * level * t.volume;
  }
}

void Synth::Fade(AudioClip& clip, float seconds) {
  // At most half the clip, so the two ramps do not overlap.
  const size_t n =
      std::min(clip.samples.size() / 2, static_cast<size_t>(seconds * AudioMixer::kSampleRate));
  for (size_t i = 0; i < n; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(n);
    clip.samples[i] *= k;
    clip.samples[clip.samples.size() - 1 - i] *= k;
  }
}

}  // namespace eng
