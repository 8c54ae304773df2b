#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class FrameObserver;
}

namespace game {

// A replay's first frames build the first scene, then the recorded level's; the rest is play.
inline constexpr size_t kReplayLoadFrames = 2;

// Plays a recording in this process as `tapdrive --headless --replay FILE` does: the game on a
// copy of the recorded store, the headless runner's frames, `observer` (or none) seeing each.
// The log and telemetry go to `dataDir`.
struct ReplayOutcome {
  std::string error;     // "" or why the recording could not be played
  nlohmann::json store;  // the store as the run left it, as DumpStore writes it
};
ReplayOutcome PlayHeadlessReplay(const std::string& recording, const std::string& dataDir,
                                 eng::FrameObserver* observer);

}  // namespace game
