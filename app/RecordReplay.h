#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ReplayDriver.h"
#include "engine/input/Recording.h"
#include "engine/runner/Options.h"

namespace eng {
class EndStateHash;
class InputRecorder;
class MemoryStore;
class PrivateDir;
class PrefStore;
class World;
}  // namespace eng

namespace game {

// --record FILE, --replay FILE and --state-hash around one run of the game.
class RecordReplay {
 public:
  static const std::vector<eng::ExtraFlag>& Flags();

  RecordReplay();
  ~RecordReplay();
  RecordReplay(const RecordReplay&) = delete;
  RecordReplay& operator=(const RecordReplay&) = delete;

  // Reads the flags; a replay loads its recording and takes the settings it was made with
  // into `options`. "" or a message for the player.
  std::string Prepare(eng::Options& options);
  // The store the world runs on: a replay plays on a copy in memory of the recorded store,
  // so the player's own save stays as it was.
  eng::PrefStore& Store(eng::PrefStore& saved);
  // Once the game is installed: the recorder or the replay, and the end-state hash. A replay
  // sets each frame's time in `options`, where the runner reads it.
  void Install(eng::World& world, eng::Options& options);
  // The replay, or null.
  eng::Driver* driver() { return replay_ ? &*replay_ : nullptr; }
  // The window's ad panel was closed by the player; a replay closes the ad the same way.
  void AdClosed(bool forfeited);
  // After the run: writes the recording and prints the hash. The exit code.
  int Finish(int code);

 private:
  std::string recordPath_;
  bool printHash_ = false;
  bool replaying_ = false;
  eng::Recording recording_;
  std::optional<ReplayDriver> replay_;
  std::unique_ptr<eng::MemoryStore> replayStore_;
  std::unique_ptr<eng::PrivateDir> replayFiles_;
  eng::InputRecorder* recorder_ = nullptr;
  eng::EndStateHash* hash_ = nullptr;
};

}  // namespace game
