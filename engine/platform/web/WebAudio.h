#pragma once

#include <cstdint>

namespace eng {

class AudioMixer;

// The mixer's blocks as Web Audio buffers, each started where the one before ends. Browsers
// keep sound off until the page is touched, so the audio context is made when the first touch
// lifts, or at the first click or key; blocks mixed before that are dropped. Like the desktop's
// live device, a block that would put the queue more than kMaxLatency ahead is dropped, so sound
// never lags.
class WebAudio {
 public:
  static constexpr float kMaxLatency = 0.15f;

  explicit WebAudio(AudioMixer& mixer);
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  int droppedBlocks() const { return dropped_; }

 private:
  void Queue(const int16_t* samples, int count);

  AudioMixer& mixer_;
  int dropped_ = 0;
};

}  // namespace eng
