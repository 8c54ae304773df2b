#include "engine/platform/AudioDevice.h"

#include <SDL2/SDL.h>

#include "engine/fx/AudioMixer.h"

namespace eng {

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioMixer& mixer, bool keepEverything,
                                               std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = nullptr;  // queued
  SDL_AudioSpec have{};
  // SDL converts to whatever the card takes.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<AudioDevice> device(new AudioDevice(mixer, id, keepEverything));
  const char* driver = SDL_GetCurrentAudioDriver();
  device->description_ = std::string(driver ? driver : "?") + ", " + std::to_string(have.freq) +
                         " Hz, " + std::to_string(have.channels) + " channel(s)";
  return device;
}

AudioDevice::AudioDevice(AudioMixer& mixer, uint32_t device, bool keepEverything)
    : mixer_(mixer), device_(device), keepEverything_(keepEverything) {
  mixer_.sink = [this](const int16_t* s, int n) { Queue(s, n); };
}

AudioDevice::~AudioDevice() {
  mixer_.sink = nullptr;
  if (keepEverything_ && started_) {
    // Lets the queue play out, for as long as it could take at a tenth of the real pace.
    const Uint32 bytesPerSecond = AudioMixer::kSampleRate * sizeof(int16_t);
    const Uint32 limit =
        SDL_GetTicks() + 10000 + 10000 * SDL_GetQueuedAudioSize(device_) / bytesPerSecond;
    while (SDL_GetQueuedAudioSize(device_) > 0 && SDL_GetTicks() < limit)
      SDL_Delay(10);
    // The last block the device took is still being written out.
    SDL_Delay(100);
  }
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Queue(const int16_t* samples, int count) {
  const auto bytes = static_cast<Uint32>(count) * sizeof(int16_t);
  if (!keepEverything_ &&
      SDL_GetQueuedAudioSize(device_) + bytes >
          static_cast<Uint32>(kMaxLatency * AudioMixer::kSampleRate) * sizeof(int16_t)) {
    ++dropped_;
    return;
  }
  SDL_QueueAudio(device_, samples, bytes);
  if (!started_) {
    // Unpaused with the first block waiting, so the device starts on sound, not on a gap.
    SDL_PauseAudioDevice(device_, 0);
    started_ = true;
  }
}

}  // namespace eng
