#pragma once

#include <string>

namespace eng {
class FrameObserver;
}

namespace game {

// Plays a recording in this process as `tapdrive --headless --replay FILE` does: the game on a
// copy of the recorded store, the headless runner's frames, `observer` (or none) seeing each.
// The log and telemetry go to `dataDir`. "" or why the recording could not be played.
std::string PlayHeadlessReplay(const std::string& recording, const std::string& dataDir,
                               eng::FrameObserver* observer);

}  // namespace game
