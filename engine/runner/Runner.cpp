/*
 * Runs world frames with a fixed time step and commits the store after each one. Run gives every
 * driver the same advance function, then runs the frames the options ask for, and shuts the world
 * down before it syncs the store. A stop request or the world's own quit request ends the loops
 * between two frames.
 */
#include "engine/runner/Runner.h"

#include <atomic>
#include <cmath>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/PrefStore.h"

namespace eng {
namespace {
std::atomic<bool> gStop{false};
}

void HeadlessRunner::RequestStop() {
  gStop = true;
}

void CommitFrame(World& world) {
  world.store().Commit();
  if (FrameObserver* observer = world.frameObserver()) observer->StoreCommitted();
}

const std::atomic<bool>& HeadlessRunner::StopFlag() {
  return gStop;
}

void HeadlessRunner::AdvanceFrames(long frames) {
  for (long i = 0; i < frames; ++i) {
    if (gStop || world_.quitRequested()) return;
    world_.Frame(options_.dt);
    CommitFrame(world_);
  }
}

int HeadlessRunner::Run(const std::vector<Driver*>& drivers) {
  int code = 0;
  const std::function<void(long)> advance = [this](long n) { AdvanceFrames(n); };
  for (Driver* d : drivers) {
    if (code == 0) code = d->Drive(world_, advance, options_.dt);
  }
  if (code == 0) {
    if (options_.frames) {
      AdvanceFrames(*options_.frames);
    } else if (options_.seconds) {
      // Subtracting 1e-9 keeps rounding noise from adding a frame: a quotient of 60.0000000001
      // gives 60, not 61.
      AdvanceFrames(static_cast<long>(std::ceil(*options_.seconds / options_.dt - 1e-9)));
    } else if (drivers.empty()) {
      while (!gStop && !world_.quitRequested()) {
        world_.Frame(options_.dt);
        CommitFrame(world_);
      }
    }
  }
  world_.Shutdown();
  world_.store().Sync();
  return code;
}

}  // namespace eng
