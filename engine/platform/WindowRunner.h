#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AudioDevice.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/WindowEvents.h"
#include "engine/runner/Driver.h"
#include "engine/runner/Options.h"

namespace eng {

class Renderer;
class Window;
class World;

// The frame loop with a window: events, one world frame at the real (capped) frame time,
// the picture on screen. Drivers (a script, the automatic player) run at the fixed --dt like
// the headless runner, then
// --frames or --seconds, otherwise until the window closes or a signal arrives; the quit
// hooks run at the end and --screenshot keeps the last frame. Only a run a person plays (no
// driver, no --frames or --seconds) pauses the game when the window loses the focus or is
// minimised. Returns the exit code.
class WindowRunner {
 public:
  WindowRunner(World& world, const Options& options, Window& window, Renderer& renderer,
               WindowEvents& events)
      : world_(world), options_(options), window_(window), renderer_(renderer), events_(events) {}

  int Run(const std::vector<Driver*>& drivers);
  // One frame of dt seconds; false when the loop should end.
  bool Step(float dt);
  // Set from a signal handler: the loop ends after the frame in progress.
  static void RequestStop();
  static bool stopRequested();

 private:
  bool Stopping() const;
  // One frame at the real frame time, held to the cap; at most FramePacer::kIdleRate while
  // paused or out of sight, and none while a player's window is minimised (events still come).
  bool PacedStep();
  // The cap: --fps, else the display's refresh rate, else 60.
  double FrameRate() const;
  // Puts the drawn frame on screen; the first one is logged with the time since start.
  void ShowFrame();
  // The sound device, once: `keepEverySound` for a scripted run, whose recording must hold
  // every sample.
  void OpenAudio(bool keepEverySound);
  int WriteScreenshot();

  World& world_;
  const Options& options_;
  Window& window_;
  Renderer& renderer_;
  WindowEvents& events_;
  FrameClock clock_;
  FramePacer pacer_{SystemPacerClock()};
  // The last frame stays in the back buffer until the next frame starts, so a screenshot
  // taken after the loop reads exactly what was drawn last.
  bool swapPending_ = false;
  bool drewFrame_ = false;
  bool shownFirstFrame_ = false;
  bool pauseOnFocusLoss_ = false;
  bool audioOpened_ = false;
  std::unique_ptr<AudioDevice> audio_;
  std::vector<uint8_t> pixels_;
};

}  // namespace eng
