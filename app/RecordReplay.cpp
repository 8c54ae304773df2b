/*
 * Wraps one run of the game so that it can be recorded, replayed or hashed. The calls follow the
 * run: Prepare before the world exists, Store as it is built, Install once the game's systems are
 * in, and Finish while the world still lives. Recording and replay share `recording_`, which
 * Prepare loads for a replay and Store and Install fill for a recording. While the run plays,
 * AdClosed notes ad closes that input alone would not reproduce, and the replay driver hands them
 * back as named actions.
 */
#include "app/RecordReplay.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/PrivateDir.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/runner/StateDump.h"
#include "engine/runner/StateHash.h"
#include "engine/store/MemoryStore.h"
#include "game/services/AdService.h"

namespace game {
namespace {

// These names are written into recordings and compared on replay, so changing one leaves the ad
// closes in existing recordings unplayable.
constexpr const char* kForfeit = "close-ad-forfeit";
constexpr const char* kClose = "close-ad";

std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream f(path);
  if (!f) return std::nullopt;
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The remote settings the game will load, as InstallServices picks them.
std::optional<std::string> RemoteConfigText(const eng::Options& options) {
  // The word "none" turns the settings off, a given path comes next, and the data directory's file
  // is the fallback. An unreadable file counts as no settings.
  if (options.remoteConfig == "none") return std::nullopt;
  if (!options.remoteConfig.empty()) return ReadText(options.remoteConfig);
  if (options.dataDir.empty()) return std::nullopt;
  return ReadText(options.dataDir + "/remote-config.json");
}

// Recording::Load has checked every entry's type and value.
void FillStore(const nlohmann::json& dump, eng::PrefStore& store) {
  for (const auto& [key, entry] : dump.items()) {
    const std::string type = entry["type"].get<std::string>();
    const nlohmann::json& value = entry["value"];
    if (type == "int") {
      store.SetInt(key, value.get<int>());
    } else if (type == "float") {
      store.SetFloat(key, value.get<float>());
    } else {
      store.SetString(key, value.get<std::string>());
    }
  }
}

// The recorded screen as the window's size, when the window can take it.
std::optional<int> WindowSide(float pixels) {
  // Written as a negated range so that NaN is refused too. A side of 1080.5 becomes 1080, while
  // 15.9 gives no size.
  if (!(pixels >= 16.0f && pixels <= 8192.0f)) return std::nullopt;
  return static_cast<int>(pixels);
}

}  // namespace

const std::vector<eng::ExtraFlag>& RecordReplay::Flags() {
  static const std::vector<eng::ExtraFlag> flags = {
      {"--record", "FILE", "write everything that drives this run to FILE (docs/tools.md)"},
      {"--replay", "FILE", "play a recording back frame for frame, on a copy of its store"},
      {"--state-hash", "", "print a hash of the world and the store as the run ends"},
  };
  return flags;
}

RecordReplay::RecordReplay() = default;

RecordReplay::~RecordReplay() = default;

std::string RecordReplay::Prepare(eng::Options& options) {
  // Tells a flag that was not given from one given with an empty value, which is how --state-hash
  // is noticed.
  auto flag = [&options](const char* name) {
    const auto it = options.extra.find(name);
    return it == options.extra.end() ? std::optional<std::string>() : it->second;
  };
  recordPath_ = flag("--record").value_or("");
  printHash_ = flag("--state-hash").has_value();
  const std::optional<std::string> replayPath = flag("--replay");
  if (!replayPath) return "";
  if (!recordPath_.empty()) return "--record and --replay cannot be used together";
  if (!options.script.empty()) return "--replay plays its recording, not a --script";
  if (flag("--autoplay")) return "--replay plays its recording, not the automatic player";
  if (std::string error = eng::Recording::Load(*replayPath, recording_); !error.empty()) {
    return error;
  }
  replaying_ = true;
  if (recording_.version != TAPDRIVE_VERSION) {
    std::cerr << "tapdrive: the recording was made by version " << recording_.version
              << "; this is " << TAPDRIVE_VERSION << ", so it may play out differently"
              << std::endl;
  }
  options.seed = recording_.seed;
  options.dt = recording_.dt;
  options.scene = recording_.scene;
  const std::optional<int> width = WindowSide(recording_.screen.x);
  const std::optional<int> height = WindowSide(recording_.screen.y);
  // A size from the command line wins, even when it names one side. The recorded size is used
  // whole or not at all.
  if (!options.width && !options.height && width && height) {
    options.width = *width;
    options.height = *height;
  }
  // It ends when the recording does.
  options.frames.reset();
  options.seconds.reset();

  // The recorded settings go back into files, where the game reads them: in a directory of
  // this run's own, gone as soon as the game has read them.
  std::string error;
  replayFiles_ = eng::PrivateDir::Make("tapdrive-replay-", error);
  if (!replayFiles_) return "the replay has nowhere to put its settings: " + error;
  // Gives the file's path, "" when the recording holds no such text, or nothing when the write
  // failed.
  auto write = [this](const char* name, const std::optional<std::string>& text) {
    return text ? replayFiles_->Write(name, *text) : std::optional<std::string>("");
  };
  const auto remote = write("remote-config.json", recording_.remoteConfig);
  const auto ads = write("ad-config.json", recording_.adConfig);
  if (!remote || !ads)
    return "cannot write the replay's settings in '" + replayFiles_->path() + "'";
  // An empty remoteConfig would fall back to the data directory's file, so a recording without
  // settings has to say "none".
  options.remoteConfig = remote->empty() ? "none" : *remote;
  options.adConfig = *ads;
  return "";
}

eng::PrefStore& RecordReplay::Store(eng::PrefStore& saved) {
  // Dumped before the world runs, so the recording holds the state that play started from.
  if (!recordPath_.empty()) recording_.store = eng::DumpStore(saved);
  if (!replaying_) return saved;
  replayStore_ = std::make_unique<eng::MemoryStore>();
  FillStore(recording_.store, *replayStore_);
  return *replayStore_;
}

void RecordReplay::Install(eng::World& world, eng::Options& options) {
  // The game has read the replay's settings.
  replayFiles_.reset();
  // The world owns the system and `hash_` only points at it, so Finish has to run before the world
  // is destroyed.
  if (printHash_) hash_ = &world.AddSystem(std::make_unique<eng::EndStateHash>());
  if (replaying_ && recording_.scene && *recording_.scene >= world.sceneCount()) {
    std::cerr << "tapdrive: the recording was made in scene " << *recording_.scene
              << ", which this build does not have" << std::endl;
  }
  if (replaying_) {
    // The driver keeps a reference to `recording_`, and the move further down never empties it
    // under a replay because Prepare refuses --record together with --replay.
    replay_.emplace(recording_, options, [&world](const std::string& action) {
      auto* ads = world.GetSystem<AdService>();
      if (!ads || (action != kForfeit && action != kClose)) {
        eng::Log::Write("replay: the action '" + action + "' cannot be played here");
        return;
      }
      // A forfeited ad closes with the skipped result; a plain close passes no result.
      ads->CloseCurrentAd(action == kForfeit ? std::optional(RewardedResult::skipped)
                                             : std::nullopt);
    });
  }
  if (recordPath_.empty()) return;
  eng::Input* input = world.GetSystem<eng::Input>();
  if (!input) {
    eng::Log::Write("record: the game installed no input system; nothing is recorded");
    return;
  }
  // Already carries the store that Store dumped; the rest of the starting state is filled in here
  // from the options the run really uses.
  eng::Recording start = std::move(recording_);
  start.version = TAPDRIVE_VERSION;
  start.seed = options.seed;
  start.dt = options.dt;
  start.scene = options.scene;
  start.remoteConfig = RemoteConfigText(options);
  start.adConfig = options.adConfig.empty() ? std::nullopt : ReadText(options.adConfig);
  recorder_ =
      &world.AddSystem(std::make_unique<eng::InputRecorder>(*input, world, std::move(start)));
}

void RecordReplay::AdClosed(bool forfeited) {
  if (recorder_) recorder_->Action(forfeited ? kForfeit : kClose);
}

int RecordReplay::Finish(int code) {
  if (recorder_) {
    if (std::string error = recorder_->recording().Save(recordPath_); !error.empty()) {
      std::cerr << "tapdrive: " << error << std::endl;
      // A run that failed keeps its own code: 0 becomes 2, but 4 stays 4.
      if (code == 0) code = 2;
    } else {
      eng::Log::Write("recording written to " + recordPath_);
    }
  }
  if (hash_) std::cout << "state hash: " << eng::HashText(hash_->hash()) << std::endl;
  return code;
}

}  // namespace game
