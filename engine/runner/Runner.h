#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/runner/Driver.h"
#include "engine/runner/Options.h"

namespace eng {

class World;

// Commits the frame's saves in one transaction and tells the frame's observer; every runner
// calls it after each world frame.
void CommitFrame(World& world);

// Drives the frame loop with a fixed frame time: the drivers first (a script, the automatic
// player), in order while they succeed, then --frames or --seconds, then quit hooks. Returns
// the process exit code.
class HeadlessRunner {
 public:
  HeadlessRunner(World& world, const Options& options) : world_(world), options_(options) {}
  int Run(const std::vector<Driver*>& drivers);
  void AdvanceFrames(long frames);
  // Set from a signal handler: the loop stops at the next frame and quits properly.
  static void RequestStop();
  static const std::atomic<bool>& StopFlag();

 private:
  World& world_;
  const Options& options_;
};

}  // namespace eng
