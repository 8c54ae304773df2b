#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace eng {

// Mono samples at the mixer's rate, from -1 to 1.
struct AudioClip {
  std::vector<float> samples;
  float seconds() const;
};

// A playing sound, as handed out by AudioMixer::Start; stale once the voice ends or is reused.
struct VoiceHandle {
  int slot = -1;
  uint32_t generation = 0;
  bool valid() const { return slot >= 0; }
};

// Mixes the playing clips into 16-bit mono at kSampleRate. At the end of every frame it mixes
// exactly the samples of the frame's unscaled time (the remainder carried to the next frame)
// and hands the block to `sink` (the platform's device); with no sink the voices only move on
// as mixing would move them, so sounds start, loop and end alike with or without a device.
// Voices, clips and the block are kept, so mixing allocates nothing once the clips are added.
class AudioMixer : public FrameSystem {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kVoices = 32;
  // The most one frame mixes (a frame's time is capped well below this).
  static constexpr int kMaxBlock = kSampleRate / 4;

  AudioMixer();

  // Adds or replaces a clip; sounds already playing it stop.
  void AddClip(const std::string& name, AudioClip clip);
  // Clips still being made (synthesised on a worker thread while the game starts, see
  // InBackground); the first call that reads clips waits for them and adds them in their order.
  using NamedClips = std::vector<std::pair<std::string, AudioClip>>;
  void AddClipsLater(std::future<NamedClips> made);
  // -1 for a name no clip has.
  int ClipId(const std::string& name);
  float ClipSeconds(int clip);

  // Starts a clip at a volume (0 to 1 and above) and pitch (playback speed, above 0). When
  // every voice is busy the quietest one-shot gives way. An invalid handle when the clip is
  // unknown.
  VoiceHandle Start(int clip, float volume, float pitch, bool loop);
  void Set(VoiceHandle v, float volume, float pitch);
  void Stop(VoiceHandle v);
  bool Playing(VoiceHandle v) const;
  int playingCount() const;

  // Scales everything; 0 is silence.
  float masterVolume = 0.8f;
  // Silences the output (the player's sound setting) while the sounds run on.
  bool muted = false;

  // Mixes n samples (up to kMaxBlock) into the block and hands it to the sink.
  void Mix(int n);
  // Moves every voice on by n samples as mixing them would, without making them.
  void Advance(int n);
  const std::vector<int16_t>& lastBlock() const { return out_; }
  int lastBlockSize() const { return outSize_; }
  // Receives each mixed block; the platform's sound device when the window opens one.
  std::function<void(const int16_t* samples, int count)> sink;

  void EndFrame(World& world) override;

 private:
  struct Voice {
    int clip = -1;
    double position = 0.0;
    float volume = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool active = false;
    uint32_t generation = 0;
  };
  // Plays a voice on for n samples: `play(samples, from, run)` for each stretch of the block
  // before the clip's end (the voice's position is where the stretch starts), then the
  // position moves on, a loop going round and a one-shot ending.
  template <class PlayRun>
  void Step(Voice& v, int n, PlayRun&& play);
  Voice* Find(VoiceHandle v);
  const Voice* Find(VoiceHandle v) const;

  // Adds the clips made in the background, once they are.
  void TakeMadeClips();

  std::future<NamedClips> made_;
  std::vector<AudioClip> clips_;
  std::map<std::string, int, std::less<>> names_;
  std::array<Voice, kVoices> voices_{};
  std::vector<float> mix_;
  std::vector<int16_t> out_;
  int outSize_ = 0;
  double carry_ = 0.0;
};

}  // namespace eng
