#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class AudioMixer;

// The sound card through SDL2: the mixer's blocks are queued on it as each frame ends. A run a
// person plays keeps the queue short (a block that would put it more than kMaxLatency behind
// is dropped, so sound never lags the picture); a scripted run keeps every block and waits for
// them to play out when it closes, so a recording (SDL's disk driver) holds the whole mix.
class AudioDevice {
 public:
  static constexpr float kMaxLatency = 0.15f;

  // Null, with the reason in `error`, when SDL has no audio device here.
  static std::unique_ptr<AudioDevice> Open(AudioMixer& mixer, bool keepEverything,
                                           std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  const std::string& description() const { return description_; }
  int droppedBlocks() const { return dropped_; }

 private:
  AudioDevice(AudioMixer& mixer, uint32_t device, bool keepEverything);
  void Queue(const int16_t* samples, int count);

  AudioMixer& mixer_;
  uint32_t device_ = 0;
  bool keepEverything_ = false;
  bool started_ = false;
  int dropped_ = 0;
  std::string description_;
};

}  // namespace eng
