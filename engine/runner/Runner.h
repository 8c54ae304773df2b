#pragma once

#include <string>

#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"

namespace eng {

class World;

// Drives the frame loop with a fixed frame time: the script first, then --frames or
// --seconds, then quit hooks. Returns the process exit code.
class HeadlessRunner {
 public:
  HeadlessRunner(World& world, const Options& options) : world_(world), options_(options) {}
  int Run(const Scenario* script);
  void AdvanceFrames(long frames);
  // Set from a signal handler: the loop stops at the next frame and quits properly.
  static void RequestStop();

 private:
  World& world_;
  const Options& options_;
};

}  // namespace eng
