#include "engine/platform/WindowRunner.h"

#include <atomic>
#include <cmath>
#include <iostream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Uptime.h"
#include "engine/core/World.h"
#include "engine/fx/AudioMixer.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/runner/Runner.h"
#include "engine/store/PrefStore.h"

namespace eng {
namespace {
std::atomic<bool> gStop{false};
}

void WindowRunner::RequestStop() {
  gStop = true;
}

bool WindowRunner::stopRequested() {
  return gStop;
}

bool WindowRunner::Stopping() const {
  return gStop || world_.quitRequested() || events_.quitRequested();
}

void WindowRunner::ShowFrame() {
  window_.Swap();
  swapPending_ = false;
  if (shownFirstFrame_) return;
  shownFirstFrame_ = true;
  Log::Write("first frame shown " + std::to_string(std::lround(MillisecondsSinceStart())) +
             " ms after start");
}

void WindowRunner::OpenAudio(bool keepEverySound) {
  if (audioOpened_) return;
  audioOpened_ = true;
  if (auto* mixer = world_.GetSystem<AudioMixer>()) {
    std::string error;
    audio_ = AudioDevice::Open(*mixer, keepEverySound, error);
    Log::Write(audio_ ? "sound: " + audio_->description() : "no sound: " + error);
  }
}

bool WindowRunner::Step(float dt) {
  if (swapPending_) {
    ShowFrame();
    // A player sees the game before the sound device is looked for (on a machine without
    // one that search alone takes a tenth of a second); what the first frame played is dropped.
    // A run that ends on its first frame never looks.
    OpenAudio(false);
  }
  events_.Pump(window_.windowSize(), window_.drawableSize());
  if (Stopping()) return false;
  // A player who leaves the window finds the game where it was; the game shows its pause.
  if (events_.TakeFocusLoss() && pauseOnFocusLoss_) world_.time().paused = true;
  renderer_.SetTargetSize(window_.drawableSize());
  world_.Frame(dt);
  CommitFrame(world_);
  swapPending_ = true;
  drewFrame_ = true;
  return !Stopping();
}

double WindowRunner::FrameRate() const {
  constexpr int kFallbackRate = 60;
  if (options_.fps) return *options_.fps;
  const int display = window_.refreshRate();
  return display > 0 ? display : kFallbackRate;
}

bool WindowRunner::PacedStep() {
  while (pauseOnFocusLoss_ && !window_.onScreen()) {
    if (swapPending_) ShowFrame();
    events_.Pump(window_.windowSize(), window_.drawableSize());
    if (Stopping()) return false;
    if (events_.TakeFocusLoss()) world_.time().paused = true;
    pacer_.Wait(true);
    // The time away is no frame's step.
    clock_.Tick();
  }
  pacer_.Wait(world_.time().paused || !window_.onScreen());
  return Step(clock_.Tick());
}

int WindowRunner::WriteScreenshot() {
  if (options_.screenshot.empty()) return 0;
  if (!drewFrame_) {
    std::cerr << "tapdrive: no frame was drawn; no screenshot written" << std::endl;
    return 1;
  }
  renderer_.ReadPixels(pixels_);
  const glm::ivec2 size = renderer_.targetSize();
  if (std::string error = WritePng(options_.screenshot, size.x, size.y, pixels_); !error.empty()) {
    std::cerr << "tapdrive: " << error << std::endl;
    return 2;
  }
  Log::Write("screenshot written to " + options_.screenshot);
  return 0;
}

int WindowRunner::Run(const std::vector<Driver*>& drivers) {
  int code = 0;
  // Only a window has speakers; a scripted run keeps every sound from its first frame on.
  if (!drivers.empty()) OpenAudio(true);
  const std::function<void(long)> advance = [this](long n) {
    for (long i = 0; i < n && Step(options_.dt); ++i) {
    }
  };
  for (Driver* d : drivers) {
    if (code == 0) code = d->Drive(world_, advance, options_.dt);
  }
  pacer_.SetRate(FrameRate());
  Log::Write("frame cap: " + (pacer_.rate() > 0.0
                                  ? std::to_string(std::lround(pacer_.rate())) + " fps"
                                  : std::string("none")));
  if (code == 0) {
    if (options_.frames) {
      for (long i = 0; i < *options_.frames && PacedStep(); ++i) {
      }
    } else if (options_.seconds) {
      // Seconds of game time at the real frame rate: a slow machine draws fewer frames.
      double elapsed = 0.0;
      while (elapsed + 1e-9 < *options_.seconds) {
        if (!PacedStep()) break;
        elapsed += world_.time().unscaledDeltaTime;
      }
    } else if (drivers.empty()) {
      pauseOnFocusLoss_ = true;
      while (PacedStep()) {
      }
    }
  }
  if (const int shot = WriteScreenshot(); shot != 0 && code == 0) code = shot;
  if (swapPending_) ShowFrame();
  audio_.reset();
  world_.Shutdown();
  world_.store().Sync();
  return code;
}

}  // namespace eng
