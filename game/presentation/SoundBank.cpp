/*
 * Builds the game's sound clips from code instead of loading them. Each effect is a list of tones
 * with start offsets, which Make mixes into one clip; the engine loop is put together separately.
 * The finished name and clip pairs are handed to the mixer from a background job, under the names
 * that callers use to play them.
 */
#include "game/presentation/SoundBank.h"

#include <initializer_list>
#include <utility>

#include "engine/core/Background.h"
#include "engine/fx/AudioMixer.h"
#include "engine/fx/Synth.h"

namespace game {
namespace {

using eng::Tone;
using eng::Wave;

struct Note {
  Tone tone;
  float at = 0.0f;
};

// Every note is added to the same clip at its own offset, so notes may overlap or sound as a
// chord.
eng::AudioClip Make(std::initializer_list<Note> notes, unsigned seed = 1u) {
  eng::Synth synth(seed);
  eng::AudioClip clip;
  for (const Note& n : notes)
    synth.Add(clip, n.tone, n.at);
  eng::Synth::Fade(clip, 0.004f);
  return clip;
}

// A bright note that rings out: the tunes of buying, merging and winning.
Tone Bell(float hz, float seconds, float volume, Wave wave = Wave::Triangle) {
  // The same pitch is given twice, so a bell does not slide as the tap does from 880 to 520. The
  // ring grows with the length: 0.3 s gives 0.105.
  return {wave, hz, hz, seconds, 0.004f, seconds * 0.35f, volume};
}

// Runs on a worker thread, so it uses only its own locals and returns the clips instead of
// touching the mixer.
eng::AudioMixer::NamedClips MakeGameSounds() {
  eng::AudioMixer::NamedClips clips;
  auto add = [&](const char* name, eng::AudioClip clip) {
    clips.emplace_back(name, std::move(clip));
  };
  // The notes of a C major chord over two octaves, which keeps the bells in tune with one another.
  const float c5 = 523.25f, e5 = 659.26f, g5 = 783.99f, c6 = 1046.5f, e6 = 1318.5f, g6 = 1568.0f;
  add(sound::kTap, Make({{{Wave::Sine, 880, 520, 0.07f, 0.002f, 0.025f, 0.35f}},
                         {{Wave::Noise, 0, 0, 0.02f, 0.0f, 0.006f, 0.12f}}}));
  // The second, higher note starts at 0.07, just as the first one ends.
  add(sound::kCoin, Make({{Bell(987.8f, 0.07f, 0.22f, Wave::Square)},
                          {Bell(e6, 0.28f, 0.22f, Wave::Square), 0.07f}}));
  add(sound::kBuy, Make({{{Wave::Noise, 0, 0, 0.08f, 0.0f, 0.03f, 0.25f, 0, 0, 0.2f}},
                         {Bell(c5, 0.16f, 0.4f), 0.02f},
                         {Bell(e5, 0.16f, 0.4f), 0.08f},
                         {Bell(g5, 0.3f, 0.45f), 0.14f}}));
  // The first bell enters at 0.18, before the rising sweep ends at 0.24, so the two run together
  // without a gap.
  add(sound::kMerge, Make({{{Wave::Sine, 300, 1300, 0.24f, 0.01f, 0.0f, 0.45f}},
                           {Bell(g6, 0.25f, 0.3f, Wave::Sine), 0.18f},
                           {Bell(2093.0f, 0.35f, 0.25f, Wave::Sine), 0.26f}}));
  add(sound::kFit, Make({{{Wave::Sine, 180, 55, 0.22f, 0.002f, 0.08f, 0.8f}},
                         {{Wave::Square, 620, 380, 0.06f, 0.001f, 0.02f, 0.25f}},
                         {Bell(c6, 0.3f, 0.35f, Wave::Sine), 0.07f},
                         {Bell(e6, 0.35f, 0.25f, Wave::Sine), 0.12f}}));
  add(sound::kWallCrack, Make({{{Wave::Noise, 0, 0, 0.35f, 0.0f, 0.08f, 0.9f, 0, 0, 0.55f}},
                               {{Wave::Sine, 110, 40, 0.25f, 0.002f, 0.09f, 0.7f}}},
                              3u));
  add(sound::kBomb, Make({{{Wave::Noise, 0, 0, 1.0f, 0.003f, 0.3f, 1.0f, 0, 0, 0.85f}},
                          {{Wave::Sine, 80, 28, 0.7f, 0.003f, 0.25f, 0.9f}},
                          {{Wave::Noise, 0, 0, 0.15f, 0.0f, 0.04f, 0.5f}}},
                         5u));
  add(sound::kFire, Make({{{Wave::Noise, 0, 0, 0.6f, 0.08f, 0.25f, 0.45f, 0, 0, 0.4f}},
                          {{Wave::Noise, 0, 0, 0.5f, 0.02f, 0.15f, 0.2f}, 0.05f}},
                         7u));
  // Three notes climb 0.13 apart, each 0.14 long so that it just overlaps the next. The last three
  // share the offset 0.39 and form the closing chord, which ends at 1.19.
  add(sound::kFinish, Make({{Bell(c5, 0.14f, 0.4f)},
                            {Bell(e5, 0.14f, 0.4f), 0.13f},
                            {Bell(g5, 0.14f, 0.4f), 0.26f},
                            {Bell(c6, 0.8f, 0.45f), 0.39f},
                            {Bell(g5, 0.8f, 0.25f), 0.39f},
                            {Bell(e5, 0.8f, 0.25f), 0.39f}}));
  add(sound::kReward, Make({{Bell(e6, 0.4f, 0.3f, Wave::Sine)},
                            {Bell(g6, 0.4f, 0.3f, Wave::Sine), 0.08f},
                            {Bell(2637.0f, 0.6f, 0.25f, Wave::Sine), 0.16f}}));
  add(sound::kClick, Make({{{Wave::Square, 1400, 900, 0.035f, 0.001f, 0.012f, 0.22f}}}));
  // Whole cycles of 55 and 110 Hz (and of the 5 Hz wobble) in one second: a seamless loop.
  eng::Synth synth(9u);
  eng::AudioClip engine;
  // These layers skip Make and its fade, which would be heard at every repeat. Lengths and pitches
  // must keep to whole cycles: 55.5 Hz would end half a cycle off and click.
  synth.Add(engine, {Wave::Saw, 55, 55, 1.0f, 0.0f, 0.0f, 0.10f, 5.0f, 0.02f});
  synth.Add(engine, {Wave::Square, 110, 110, 1.0f, 0.0f, 0.0f, 0.05f, 5.0f, 0.02f});
  synth.Add(engine, {Wave::Noise, 0, 0, 1.0f, 0.0f, 0.0f, 0.05f, 0, 0, 0.9f});
  add(sound::kEngine, std::move(engine));
  return clips;
}

}  // namespace

void AddGameSounds(eng::AudioMixer& mixer) {
  // The longest part of installing the game: made while the renderer and first frame start.
  mixer.AddClipsLater(eng::InBackground(MakeGameSounds));
}

}  // namespace game
