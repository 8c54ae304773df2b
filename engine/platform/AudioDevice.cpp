/*
 * Carries mixed sound from the game to SDL's audio thread through a ring buffer guarded by one
 * mutex. Open points the mixer's sink at Queue, which appends blocks, and SDL calls Callback,
 * which has Fill take them out. Both signal changed_ after moving samples, because with
 * keepEverything either side may be waiting for the other. The destructor unhooks the sink, lets
 * the ring drain in that mode, then releases a waiting callback before it closes the device.
 */
#include "engine/platform/AudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/fx/AudioMixer.h"

namespace eng {
namespace {

// Two seconds of sound: far more than a frame ever mixes.
constexpr size_t kRingSamples = 2 * AudioMixer::kSampleRate;

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioMixer& mixer, bool keepEverything,
                                               std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<AudioDevice> device(new AudioDevice(mixer, keepEverything));
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &AudioDevice::Callback;
  // SDL's thread uses this raw pointer, so the object must outlive the open device.
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // SDL converts to whatever the card takes.
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->device_ == 0) {
    error = SDL_GetError();
    // The destructor returns early while device_ is 0, so the subsystem has to be released here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  device->description_ = std::string(driver ? driver : "?") + ", " + std::to_string(have.freq) +
                         " Hz, " + std::to_string(have.channels) + " channel(s)";
  mixer.sink = [d = device.get()](const int16_t* s, int n) { d->Queue(s, n); };
  // Playing from now on: until the first block the audio thread waits (scripted) or plays
  // silence (live).
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

AudioDevice::AudioDevice(AudioMixer& mixer, bool keepEverything)
    : mixer_(mixer), keepEverything_(keepEverything), ring_(kRingSamples) {}

AudioDevice::~AudioDevice() {
  mixer_.sink = nullptr;
  if (device_ == 0) return;
  {
    std::unique_lock lock(mutex_);
    if (keepEverything_) {
      // Lets the ring play out, the last part block too; a card that stopped taking sound does
      // not hold the game.
      draining_ = true;
      changed_.notify_all();
      changed_.wait_for(lock, std::chrono::seconds(10), [this] { return size_ == 0; });
    }
    // Ends Fill's wait as well: closing the device waits for a running callback, which could
    // otherwise be stuck for good.
    closing_ = true;
  }
  changed_.notify_all();
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Queue(const int16_t* samples, int count) {
  std::unique_lock lock(mutex_);
  const auto n = static_cast<size_t>(count);
  if (keepEverything_) {
    // Waits until the whole block fits; after ten seconds the block is dropped and the game goes
    // on.
    if (!changed_.wait_for(lock, std::chrono::seconds(10),
                           [&] { return ring_.size() - size_ >= n; })) {
      ++dropped_;
      return;
    }
  } else if (static_cast<float>(size_ + n) > kMaxLatency * AudioMixer::kSampleRate) {
    // Blocks are dropped whole. At a rate of 48000 the limit is 7200 samples, so with 7000 queued
    // a block of 256 is refused.
    ++dropped_;
    return;
  }
  // New samples go behind those still waiting and wrap round at the ring's end.
  for (size_t i = 0; i < n; ++i)
    ring_[(read_ + size_ + i) % ring_.size()] = samples[i];
  size_ += n;
  lock.unlock();
  changed_.notify_all();
}

void AudioDevice::Fill(int16_t* out, int count) {
  auto n = static_cast<size_t>(count);
  std::unique_lock lock(mutex_);
  if (keepEverything_) {
    // Waits for the full request so that no silence slips into a recording; draining_ lets the
    // last, shorter part through.
    changed_.wait(lock, [&] { return size_ >= n || draining_ || closing_; });
  }
  const size_t take = std::min(n, size_);
  for (size_t i = 0; i < take; ++i)
    out[i] = ring_[(read_ + i) % ring_.size()];
  // SDL expects the whole buffer to be written, so what the ring lacks becomes silence.
  std::fill(out + take, out + n, int16_t{0});
  read_ = (read_ + take) % ring_.size();
  size_ -= take;
  lock.unlock();
  changed_.notify_all();
}

void AudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  static_cast<AudioDevice*>(self)->Fill(reinterpret_cast<int16_t*>(stream),
                                        bytes / static_cast<int>(sizeof(int16_t)));
}

}  // namespace eng
