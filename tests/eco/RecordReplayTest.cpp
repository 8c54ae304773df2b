#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/eco/EcoDir.h"
#include "tests/render/GameRun.h"

namespace {

using eco::HashIn;

// Taps, a drag, keys and a change of time scale between frames: every kind of event.
constexpr const char* kSession =
    "seconds 1\n"
    "tap 540 700\n"
    "seconds 0.3\n"
    "press 540 1300\n"
    "move 700 1400 6\n"
    "release\n"
    "key-down space\n"
    "key-up space\n"
    "time-scale 2\n"
    "seconds 0.5\n"
    "tap 540 700\n";

class RecordReplayTest : public eco::EcoTest {
 protected:
  gamerun::Result Game(const std::string& args, bool offscreen = false) {
    return gamerun::Run("--state-hash " + args, offscreen);
  }
  std::string Script() { return gamerun::Write(dir / "session.scenario", kSession); }
};

TEST_F(RecordReplayTest, AScriptedSessionReplaysToTheSameHashWhateverTheSaveHoldsNow) {
  const auto recorded =
      Game("--data-dir " + Path("data") + " --script " + Script() + " --record " + Path("r.json"));
  ASSERT_EQ(recorded.code, 0) << recorded.output;
  ASSERT_NE(HashIn(recorded.output), "") << recorded.output;

  // The same data directory, whose save the session changed: the replay starts from the
  // recorded store all the same, and leaves the save as it is.
  const auto replayed = Game("--data-dir " + Path("data") + " --replay " + Path("r.json"));
  ASSERT_EQ(replayed.code, 0) << replayed.output;
  EXPECT_EQ(HashIn(replayed.output), HashIn(recorded.output));

  // Just as many frames with no input end elsewhere: the hash sees what the input did.
  const nlohmann::json recording = gamerun::ReadJson(dir / "r.json");
  long frames = 0;
  for (const auto& run : recording["frameTimes"])
    frames += run[1].get<long>();
  const auto idle = Game("--data-dir " + Path("idle") + " --frames " + std::to_string(frames));
  EXPECT_NE(HashIn(idle.output), HashIn(recorded.output));
}

TEST_F(RecordReplayTest, AWindowedRecordingAtRealFrameTimesReplaysHeadless) {
  // The script runs at the fixed frame time, then a second at the window's own.
  const auto recorded = Game("--data-dir " + Path("data") + " --script " + Script() +
                                 " --seconds 1 --record " + Path("r.json"),
                             true);
  if (recorded.code == gamerun::kNoWindow) GTEST_SKIP() << recorded.output;
  ASSERT_EQ(recorded.code, 0) << recorded.output;
  const nlohmann::json recording = gamerun::ReadJson(dir / "r.json");
  EXPECT_GT(recording["frameTimes"].size(), 1u) << "every frame at one time: not the window's";

  const auto replayed = Game("--data-dir " + Path("replay") + " --replay " + Path("r.json"));
  ASSERT_EQ(replayed.code, 0) << replayed.output;
  EXPECT_EQ(HashIn(replayed.output), HashIn(recorded.output));
}

TEST_F(RecordReplayTest, AnUnusableRecordingOrFlagStopsWithAMessage) {
  gamerun::Write(dir / "text.json", "not json");
  gamerun::Write(dir / "format.json", R"({"format": 99})");
  gamerun::Write(dir / "event.json",
                 R"({"format": 1, "version": "0", "seed": 1, "dt": 0.0166, "screen": [540, 960],
                     "scene": null, "remoteConfig": null, "adConfig": null, "store": {},
                     "frameTimes": [[0.0166, 10]], "events": [["pointer", 2, 0, "x"]]})");
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--replay " + Path("missing.json"), "cannot read the recording"},
      {"--replay " + Path("text.json"), "is not JSON"},
      {"--replay " + Path("format.json"), "format this version cannot read"},
      {"--replay " + Path("event.json"), "is damaged: events[0] must be a list of 6 values"},
      {"--replay " + dir.string(),
       "cannot read the recording '" + dir.string() + "': it is not a file"},
      {"--replay " + Path("event.json") + " --script " + Script(), "not a --script"},
      {"--replay " + Path("event.json") + " --record " + Path("again.json"), "together"},
  };
  for (const auto& c : cases) {
    const auto run = Game("--data-dir " + Path("data") + " " + c.args);
    EXPECT_EQ(run.code, 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
  }
}

// A hundredfold time scale with taps and drags: bounded work in every frame, and the time
// event it leaves in the recording plays back.
TEST_F(RecordReplayTest, AHundredfoldTimeScaleRecordsAndReplays) {
  const std::string script = gamerun::Write(dir / "fast.scenario",
                                            "time-scale 100\n"
                                            "tap 540 700\n"
                                            "frames 120\n"
                                            "press 540 1300\n"
                                            "move 700 1400 6\n"
                                            "release\n"
                                            "frames 240\n");
  const auto recorded =
      Game("--data-dir " + Path("data") + " --script " + script + " --record " + Path("r.json"));
  ASSERT_EQ(recorded.code, 0) << recorded.output;
  const auto replayed = Game("--data-dir " + Path("replay") + " --replay " + Path("r.json"));
  ASSERT_EQ(replayed.code, 0) << replayed.output;
  EXPECT_EQ(HashIn(replayed.output), HashIn(recorded.output));
}

// The old fixed name of the replay's settings directory, planted by someone else with links
// in it: the replay writes through none of them and leaves no directory of its own behind.
TEST_F(RecordReplayTest, AReplayWritesItsSettingsOnlyInADirectoryOfItsOwn) {
  const auto recorded =
      Game("--data-dir " + Path("data") + " --script " + Script() + " --ad-config " +
           TAPDRIVE_TEST_DATA + "/../../assets/ad-config.example.json --record " + Path("r.json"));
  ASSERT_EQ(recorded.code, 0) << recorded.output;
  const nlohmann::json recording = gamerun::ReadJson(dir / "r.json");
  ASSERT_TRUE(recording["remoteConfig"].is_string() && recording["adConfig"].is_string());

  const std::string tmp = Path("tmp");
  const std::string target = gamerun::Write(dir / "target.txt", "untouched\n");
  // The shell plants the links under its own pid, which the game keeps through exec.
  const auto replayed = gamerun::Shell(
      "TMPDIR=" + tmp + " sh -c 'd=" + tmp + "/tapdrive-replay-$$; mkdir -p $d && ln -s " + target +
      " $d/remote-config.json && ln -s " + target + " $d/ad-config.json && exec " +
      TAPDRIVE_BINARY + " --headless --state-hash --data-dir " + Path("replay") + " --replay " +
      Path("r.json") + "'");
  ASSERT_EQ(replayed.code, 0) << replayed.output;
  EXPECT_EQ(HashIn(replayed.output), HashIn(recorded.output)) << "the recorded settings apply";
  std::ifstream in(target);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "untouched\n");
  int left = 0;
  for (const auto& entry : eco::fs::directory_iterator(tmp)) {
    EXPECT_TRUE(eco::fs::is_symlink(entry.path() / "remote-config.json")) << entry.path();
    ++left;
  }
  EXPECT_EQ(left, 1) << "the replay's own directory is gone";
}

// Each command that acts as a finger or a key lands in the recording: the replay ends where
// the scripted run did, and where input changes the game, elsewhere than the run without it.
TEST_F(RecordReplayTest, EveryInputCommandReplaysToTheRecordedHash) {
  const struct {
    const char* name;
    const char* commands;
    bool changesTheGame;
  } cases[] = {
      {"click", "click LevelCanvas/BuyButton\n", true},
      {"tap", "tap 540 700\n", true},
      {"press-move-release", "press 540 1300\nmove 700 1400 6\nrelease 700 1400\n", true},
      {"release-where-it-is", "press 540 1300\nrelease\n", true},
      {"tap-object", "tap-object Track/Car\n", true},
      {"press-object-move-object",
       "click LevelCanvas/BuyButton\npress-object Board/Dock2/Upgrader(Clone)\n"
       "move-object Track/Car 12\nrelease\n",
       true},
      {"keys", "key-down space\nkey-up space\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string script =
        gamerun::Write(dir / (std::string(c.name) + ".scenario"),
                       std::string("seconds 2\n") + c.commands + "seconds 0.5\n");
    const std::string recording = Path(std::string(c.name) + ".json");
    const auto recorded = Game("--data-dir " + Path(std::string(c.name) + "-data") + " --script " +
                               script + " --record " + recording);
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    const auto replayed =
        Game("--data-dir " + Path(std::string(c.name) + "-replay") + " --replay " + recording);
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    EXPECT_EQ(HashIn(replayed.output), HashIn(recorded.output));
    if (!c.changesTheGame) continue;
    long frames = 0;
    const auto recordingJson = gamerun::ReadJson(recording);
    for (const auto& run : recordingJson["frameTimes"])
      frames += run[1].get<long>();
    const auto idle = Game("--data-dir " + Path(std::string(c.name) + "-idle") + " --frames " +
                           std::to_string(frames));
    EXPECT_NE(HashIn(idle.output), HashIn(recorded.output)) << "the input changed nothing";
  }
}

}  // namespace
