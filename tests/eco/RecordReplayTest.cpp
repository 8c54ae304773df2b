#include <fstream>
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
      {"--replay " + Path("event.json"), "is damaged"},
      {"--replay " + Path("event.json") + " --script " + Script(), "not a --script"},
      {"--replay " + Path("event.json") + " --record " + Path("again.json"), "together"},
  };
  for (const auto& c : cases) {
    const auto run = Game("--data-dir " + Path("data") + " " + c.args);
    EXPECT_EQ(run.code, 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
  }
}

}  // namespace
