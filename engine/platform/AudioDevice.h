#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class AudioMixer;

// The sound card through SDL2: the mixer's blocks go into a kept ring that SDL's audio thread
// drains. A run a person plays keeps the ring short (a block that would put it more than
// kMaxLatency behind is dropped, so sound never lags the picture, and the card plays silence
// when the game falls behind). A scripted run keeps every block in order instead: the audio
// thread waits for the game, and closing waits for the ring to play out, so a recording (SDL's
// disk driver) holds exactly the mix, sample for sample, from the first frame on.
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
  AudioDevice(AudioMixer& mixer, bool keepEverything);
  void Queue(const int16_t* samples, int count);
  // SDL's audio thread asks for the next `count` samples.
  void Fill(int16_t* out, int count);
  static void Callback(void* self, uint8_t* stream, int bytes);

  AudioMixer& mixer_;
  uint32_t device_ = 0;
  const bool keepEverything_;
  int dropped_ = 0;
  std::string description_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int16_t> ring_;
  size_t read_ = 0;
  size_t size_ = 0;
  bool draining_ = false;
  bool closing_ = false;
};

}  // namespace eng
