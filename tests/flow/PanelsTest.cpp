/*
 * Plays the game from scripts run by gamerun::Run and judges a run by its exit code, its printed
 * output and the JSON dumps it leaves behind. The fixture gives a test its own temporary
 * directory, where Play puts the script and the data directory and At places the dumps. Some
 * checks sit in the script and show up as a non-zero exit code; others compare dumps read back
 * afterwards, so the exit code is confirmed before a dump is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/render/GameRun.h"

namespace {

namespace fs = gamerun::fs;
using nlohmann::json;

// The panels as a player meets them, through the real executable headless (a 1080 x 1920
// screen): presses, the settings panel's restart, and the pause.
class PanelsTest : public ::testing::Test {
 protected:
  // The test's name is part of the path, so two tests of this suite running at once do not share
  // files. The directory is cleared here as well as in TearDown, because an interrupted run leaves
  // its saves behind.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tapdrive-panels-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The name picks both the data directory and the script file, so plays under different names in
  // one test start from separate saves. Reusing a name would give the second play the first one's
  // directory.
  gamerun::Result Play(const std::string& name, const std::string& script) {
    return gamerun::Run("--data-dir " + (dir / name).string() + " --script " +
                            gamerun::Write(dir / (name + ".txt"), script),
                        false);
  }
  std::string At(const std::string& file) const { return (dir / file).string(); }

  fs::path dir;
};

// A finger presses the buy button at (100, 70), clear of its labels.
const std::string kSettings = "GameManager/Canvas/SettingsMenu/";

// The same tap is made four times. Under the splash, the offer and the settings it must leave
// SpawnNumber unset; the last one, with the panels closed, buys. That last tap also proves the
// point really lies on the button, so the earlier nulls are not mere misses.
TEST_F(PanelsTest, APressOnAPanelNeverReachesTheHudUnderIt) {
  const gamerun::Result r = Play("presses", R"(frames 2
# the start-up splash is up
tap 100 70
check-store SpawnNumber null
seconds 2
game-manager OfferLevelMultiplier
frames 1
tap 100 70
check-store SpawnNumber null
click GameManager/Canvas/UpgraderMultiplierOffer/CloseButton
click LevelCanvas/SettingsButton
tap 100 70
check-store SpawnNumber null
click GameManager/Canvas/SettingsMenu/Card/CloseButton
tap 100 70
check-store SpawnNumber 1
)");
  EXPECT_EQ(r.code, 0) << r.output;

  // A scripted click on a covered button fails and names what took the press.
  const gamerun::Result covered = Play("covered",
                                       "seconds 2\n"
                                       "game-manager OfferLevelMultiplier\n"
                                       "click LevelCanvas/BuyButton\n");
  // Compared with exactly 1, so an exit with some other code does not pass for the expected
  // refusal.
  EXPECT_EQ(covered.code, 1);
  EXPECT_NE(covered.output.find("the button 'LevelCanvas/BuyButton' is covered: "
                                "'GameManager/Canvas/UpgraderMultiplierOffer' takes the press"),
            std::string::npos)
      << covered.output;
}

// Compares the store of an untouched game with that of a game played, changed and restarted, each
// dumped equally long after its level began. The second script keeps going after its dump: the
// first buy is free again, so SpawnNumber becomes 1 while total_spend stays 0.
TEST_F(PanelsTest, RestartFromSettingsLeavesAFreshStoreButKeepsTheSettings) {
  // Both dumps are taken 2.5 s into the level the game starts with.
  const gamerun::Result fresh = Play("fresh", "seconds 2.5\ndump-store " + At("fresh.json") + "\n");
  ASSERT_EQ(fresh.code, 0) << fresh.output;
  const gamerun::Result played = Play("played", R"(seconds 2
tap 100 70
call-car SetNitroLevel 2
call-car SetMoney 500
finish-level
seconds 3.2
click GameManager/Canvas/SuccessMenu/NextButton
frames 3
check-scene 4
click LevelCanvas/SettingsButton
click GameManager/Canvas/SettingsMenu/Card/VibrationButton
click GameManager/Canvas/SettingsMenu/Card/SoundButton
check-text GameManager/Canvas/SettingsMenu/Card/VibrationButton "Vibration: Off"
click GameManager/Canvas/SettingsMenu/Card/RestartButton
click GameManager/Canvas/SettingsMenu/ConfirmRestart/Card/RestartButton
frames 1
check-scene 3
seconds 2.5
dump-store )" + At("restarted.json") + R"(
check-text GameManager/Canvas/LevelNumText "Level 1"
check-text LevelCanvas/BuyButton/Price Free
tap 100 70
check-store SpawnNumber 1
check-store total_spend 0
check-store vibrationOn 0
check-store soundOn 0
)");
  ASSERT_EQ(played.code, 0) << played.output;

  json expected = gamerun::ReadJson(dir / "fresh.json");
  // Guards the comparison below: a fresh dump without real saves would make a weak yardstick.
  ASSERT_TRUE(expected.contains("money")) << expected;
  // The two switches turned off before the restart are the one permitted difference, written in
  // the dump's own form of type and value.
  expected["vibrationOn"] = {{"type", "int"}, {"value", 0}};
  expected["soundOn"] = {{"type", "int"}, {"value", 0}};
  // Whole stores are compared, so a key left over from the played level fails the test just as a
  // wrong value does.
  EXPECT_EQ(gamerun::ReadJson(dir / "restarted.json"), expected);
}

// Returns a reference into state, so state must outlive the result. An unknown path gives a static
// null, and indexing that const null by key throws, which ends the test instead of comparing
// nonsense.
const json& Object(const json& state, const std::string& path) {
  for (const json& o : state["objects"]) {
    if (o["path"] == path) return o;
  }
  static const json none;
  return none;
}

// Reads the first component of the given type. Without one the result is -1, so two misses differ
// by 0 and cannot pass a check for 3 seconds gone by.
double Field(const json& object, const std::string& type, const std::string& field) {
  for (const json& c : object["components"]) {
    if (c["type"] == type) return c["fields"][field].get<double>();
  }
  return -1.0;
}

// Everything on the track and the simulated players' markers, where they stand.
json Placements(const json& state) {
  // Keyed by path, so two dumps compare equal whatever order their objects come in. Objects that
  // share a path overwrite one another, and the last one's position counts.
  json out = json::object();
  for (const json& o : state["objects"]) {
    const std::string path = o["path"];
    if (path.rfind("Track/", 0) == 0 || path.find("FakePlayer") != std::string::npos)
      out[path] = o["position"];
  }
  return out;
}

TEST_F(PanelsTest, PauseStopsTheCarIncomeAndRoutinesAndResumeGoesOnWhereItStopped) {
  struct Case {
    const char* name;
    std::string pause, resume;
  };
  // Each piece of script ends in a newline because the pieces are joined as they stand. The last
  // case pauses with the key but resumes with the panel's button, so the two ways must work
  // together.
  const Case cases[] = {
      {"escape", "key-down escape\nkey-up escape\n", "key-down escape\nkey-up escape\n"},
      {"settings", "click LevelCanvas/SettingsButton\nframes 1\n",
       "click " + kSettings + "Card/CloseButton\n"},
      {"pause-panel", "key-down escape\nkey-up escape\n",
       "click GameManager/Canvas/PauseMenu/Card/ResumeButton\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string n = c.name;
    // Dumps state and store with no frames between them, so both describe the same moment. The
    // case name in the file names keeps the three runs from overwriting each other.
    auto dumps = [&](const std::string& k) {
      return "dump-state " + At(n + "-state" + k + ".json") + "\ndump-store " +
             At(n + "-store" + k + ".json") + "\n";
    };
    // A driving car, income due every second, simulated players on their routines.
    const gamerun::Result r = Play(n,
                                   "seconds 2.3\n"
                                   "call-car SetNitroLevel 2\n"
                                   "tap 540 1500\ntap 540 1500\nframes 3\n" +
                                       c.pause + dumps("1") + "seconds 3\n" + dumps("2") +
                                       c.resume + "seconds 1.5\n" + dumps("3"));
    ASSERT_EQ(r.code, 0) << r.output;
    // Slot 0 stays unused so that the indexes match the numbers in the dump names.
    json state[4], store[4];
    for (int k = 1; k <= 3; ++k) {
      state[k] = gamerun::ReadJson(dir / (n + "-state" + std::to_string(k) + ".json"));
      store[k] = gamerun::ReadJson(dir / (n + "-store" + std::to_string(k) + ".json"));
      ASSERT_TRUE(state[k].is_object() && store[k].is_object());
    }
    auto carZ = [&](int k) {
      return Object(state[k], "Track/Car")["localPosition"][2].get<double>();
    };
    auto money = [&](int k) { return store[k]["money"]["value"].get<double>(); };

    // Paused: game time, the car, the income and every moving thing hold.
    EXPECT_EQ(state[2]["time"], state[1]["time"]);
    // Frames still go by during the pause, so the equal times above mean a stopped game clock and
    // not a stalled run.
    EXPECT_GT(state[2]["frame"].get<int>(), state[1]["frame"].get<int>());
    EXPECT_DOUBLE_EQ(carZ(2), carZ(1));
    EXPECT_DOUBLE_EQ(money(2), money(1));
    EXPECT_EQ(Placements(state[2]), Placements(state[1]));
    // The play-time milestones count real time all the same.
    const json& analytics1 = Object(state[1], "Analytics");
    const json& analytics2 = Object(state[2], "Analytics");
    EXPECT_NEAR(Field(analytics2, "PlaytimeMilestones", "sessionTime") -
                    Field(analytics1, "PlaytimeMilestones", "sessionTime"),
                3.0, 0.05);

    // Resumed: the clock goes on from where it stood, the car moves, income is paid.
    EXPECT_NEAR(state[3]["time"].get<double>() - state[2]["time"].get<double>(), 1.5, 0.05);
    EXPECT_NE(carZ(3), carZ(2));
    EXPECT_GT(money(3), money(2));
  }
}

}  // namespace
