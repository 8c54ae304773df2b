/*
 * Checks the automatic player from its command-line flags to whole games played through
 * AutoplayRun. Flag lists go through the engine's option parser and then the autoplay settings
 * parser. The play tests fill the settings by hand, let AutoplayRun's constructor play the game to
 * its end, and then read the exit code, the report and the store it leaves behind. Single-level
 * runs cover the report's contents, a forced stall and repeatability; a parameterised test plays
 * the scenes in sequence for several seeds and two strategies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/autoplay/AutoplayPlayer.h"
#include "game/autoplay/AutoplaySettings.h"
#include "game/scenes/GameSetup.h"
#include "tests/autoplay/AutoplayRun.h"

namespace game {
namespace {

// Gives the first error of the two parsing stages, or nullopt when both accept the arguments. The
// settings stage is not reached when the options themselves fail to parse.
std::optional<std::string> Parse(const std::vector<std::string>& args, AutoplaySettings& out) {
  eng::Options options;
  if (auto e = eng::ParseOptions(args, options, AutoplayFlags())) return e;
  return ParseAutoplaySettings(options, out);
}

TEST(AutoplaySettingsTest, ReadsTheKnobsAndRejectsBadValues) {
  AutoplaySettings s;
  ASSERT_EQ(
      Parse({"--autoplay", "--autoplay-taps", "6", "--autoplay-ads", "yes", "--autoplay-income",
             "greedy", "--levels", "3", "--report", "r.json", "--seconds", "90"},
            s),
      std::nullopt);
  EXPECT_TRUE(s.enabled);
  EXPECT_DOUBLE_EQ(s.tapsPerSecond, 6.0);
  EXPECT_TRUE(s.acceptAds);
  EXPECT_EQ(s.income, AutoplaySettings::Income::greedy);
  EXPECT_EQ(s.levels, 3);
  EXPECT_EQ(s.reportPath, "r.json");
  EXPECT_DOUBLE_EQ(s.maxSeconds, 90.0);

  AutoplaySettings defaults;
  ASSERT_EQ(Parse({"--autoplay"}, defaults), std::nullopt);
  EXPECT_DOUBLE_EQ(defaults.tapsPerSecond, 4.0);
  EXPECT_FALSE(defaults.acceptAds);
  EXPECT_EQ(defaults.income, AutoplaySettings::Income::balanced);
  EXPECT_EQ(defaults.levels, 0);

  // Level count 0 is refused when given explicitly, although 0 is also the value left when the
  // flag is absent. The last two rows are well formed but lack --autoplay, which the other knobs
  // require.
  const std::vector<std::vector<std::string>> bad = {
      {"--autoplay", "--autoplay-taps", "fast"},
      {"--autoplay", "--autoplay-taps", "0"},
      {"--autoplay", "--autoplay-ads", "maybe"},
      {"--autoplay", "--autoplay-income", "all"},
      {"--autoplay", "--levels", "0"},
      {"--autoplay", "--levels", "2.5"},
      {"--autoplay", "--levels"},
      {"--levels", "2"},
      {"--report", "r.json"},
  };
  for (const auto& args : bad) {
    AutoplaySettings ignored;
    EXPECT_NE(Parse(args, ignored), std::nullopt) << args.back();
  }
}

TEST(AutoplayTest, FinishesTheFirstLevelThroughTheGamesOwnInput) {
  AutoplaySettings s;
  s.enabled = true;
  s.levels = 1;
  AutoplayRun run(s, 1);
  EXPECT_EQ(run.code, 0);
  ASSERT_EQ(run.report.levels.size(), 1u);
  const LevelRecord& l = run.report.levels[0];
  EXPECT_TRUE(l.finished);
  EXPECT_EQ(l.level, 1);
  EXPECT_EQ(l.scene, 3);
  EXPECT_GT(l.taps, 0);
  EXPECT_GT(l.buys, 0);
  EXPECT_GT(l.fits, 0);
  // Follows from acceptAds being left at its default of false.
  EXPECT_EQ(l.videos, 0);
  EXPECT_GT(l.seconds, 0.0);
  EXPECT_FALSE(run.report.stalled.has_value());
  // What the player saw is what the game saved.
  EXPECT_EQ(run.store.GetInt("fakeLevelNumber", 1), 2);
  const auto j = run.report.ToJson();
  for (const char* key : {"level", "scene", "seconds", "taps", "buys", "merges", "fits",
                          "income_buys", "videos", "money_end", "longest_stall", "finished"})
    EXPECT_TRUE(j["levels"][0].contains(key)) << key;
  EXPECT_TRUE(j["stalled"].is_null());
}

TEST(AutoplayTest, AMinuteWithoutProgressEndsTheRunAsAStall) {
  AutoplaySettings s;
  s.enabled = true;
  // Far shorter than the gaps between a player's steps, so the first gap ends the run.
  s.stallSeconds = 0.5;
  AutoplayRun run(s, 1);
  EXPECT_EQ(run.code, AutoplayPlayer::kStalled);
  ASSERT_TRUE(run.report.stalled.has_value());
  // The level under way must have a record even though the run broke off, so that its scene can be
  // compared with the stall's.
  ASSERT_FALSE(run.report.levels.empty());
  EXPECT_EQ(run.report.stalled->scene, run.report.levels.back().scene);
  EXPECT_LE(run.report.stalled->seconds, 120.0);
  EXPECT_NE(run.report.stalled->why.find("no progress for 0.5 s"), std::string::npos);
  EXPECT_FALSE(run.report.ToJson()["stalled"].is_null());
}

// The seed feeds both the world and the player, and each run owns its store, so nothing carries
// over from a to b. Comparing the dumped JSON covers every reported value, including times and
// money.
TEST(AutoplayTest, SameSeedSameRun) {
  AutoplaySettings s;
  s.enabled = true;
  s.levels = 1;
  AutoplayRun a(s, 7);
  AutoplayRun b(s, 7);
  EXPECT_EQ(a.report.ToJson().dump(), b.report.ToJson().dump());
}

// Every level scene of the build in a row, without videos and with them; a stall names the
// level and what the player saw.
struct Strategy {
  bool ads;
  AutoplaySettings::Income income;
};

class AutoplayEveryLevel : public ::testing::TestWithParam<std::tuple<uint32_t, Strategy>> {};

TEST_P(AutoplayEveryLevel, FinishesEveryLevelSceneWithoutAStall) {
  const auto [seed, strategy] = GetParam();
  AutoplaySettings s;
  s.enabled = true;
  s.acceptAds = strategy.ads;
  s.income = strategy.income;
  {
    // A throwaway world, installed only to count its scenes and shut down before the real run
    // starts. Level 1 is scene 3, so three scenes are not levels: 13 scenes would give 10 levels.
    eng::MemoryStore store;
    eng::World world(store);
    eng::Scenario scenario;
    InstallGame(world, scenario, eng::Options{});
    s.levels = world.sceneCount() - 3;
    world.Shutdown();
  }
#ifdef TAPDRIVE_SANITIZED
  // The sanitizer build plays ten times slower: there the first two levels show the memory
  // faults; the optimised build plays every level.
  s.levels = std::min(s.levels, 2);
#endif
  AutoplayRun run(s, seed);
  EXPECT_EQ(run.code, 0);
  // The message reads the stall only when the assertion fails, which is exactly when there is one
  // to read.
  ASSERT_FALSE(run.report.stalled.has_value()) << run.report.stalled->why;
  ASSERT_EQ(static_cast<int>(run.report.levels.size()), s.levels);
  for (const LevelRecord& l : run.report.levels)
    EXPECT_TRUE(l.finished) << "level " << l.level;
}

#ifdef TAPDRIVE_SANITIZED
constexpr uint32_t kSeeds[] = {1};
#else
constexpr uint32_t kSeeds[] = {1, 2, 3};
#endif

// Three seeds times two strategies make six tests, or two in the sanitizer build.
INSTANTIATE_TEST_SUITE_P(
    Seeds, AutoplayEveryLevel,
    ::testing::Combine(::testing::ValuesIn(kSeeds),
                       ::testing::Values(Strategy{false, AutoplaySettings::Income::balanced},
                                         Strategy{true, AutoplaySettings::Income::greedy})),
    [](const auto& info) {
      // Test names must be unique, and this one tells strategies apart by ads alone, as in
      // seed2_ads_greedy. Another strategy with the same ads value needs the income in its name
      // too.
      const Strategy& st = std::get<1>(info.param);
      return "seed" + std::to_string(std::get<0>(info.param)) +
             (st.ads ? "_ads_greedy" : "_noads_balanced");
    });

}  // namespace
}  // namespace game
