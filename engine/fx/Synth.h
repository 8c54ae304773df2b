#pragma once

#include "engine/fx/AudioMixer.h"

namespace eng {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One synthesised note: a wave whose frequency glides from `from` to `to` Hz (exponentially),
// shaped by a linear attack and an exponential decay, with an optional vibrato.
struct Tone {
  Wave wave = Wave::Sine;
  float from = 440.0f;
  float to = 440.0f;
  float seconds = 0.2f;
  float attack = 0.005f;
  // Seconds for the level to fall to a third (after the attack); 0 holds it.
  float decay = 0.1f;
  float volume = 0.5f;
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;  // fraction of the frequency
  // Noise only: 0 is white; toward 1 it is smoothed into a rumble.
  float smoothing = 0.0f;
};

// Sound effects made in code: tones added into a clip at given times. The noise is seeded, so
// the same calls give the same samples.
class Synth {
 public:
  explicit Synth(unsigned seed = 1u) : state_(seed ? seed : 1u) {}

  // Adds the tone into `clip` from `at` seconds on, growing the clip as needed.
  void Add(AudioClip& clip, const Tone& tone, float at = 0.0f);
  // Fades the clip's last `seconds` to silence (and its first samples in), so a loop or an end
  // does not click.
  static void Fade(AudioClip& clip, float seconds);

 private:
  float Noise();
  unsigned state_;
};

}  // namespace eng
