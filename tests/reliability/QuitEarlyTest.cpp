/*
 * Plays one scripted session to fill a board, then checks that runs cut short on copies of its
 * data directory leave the same dock values. SetUp makes that seed and records its board; each run
 * then copies the seed, starts the game on the copy, ends it early and reads the store back. The
 * store is read only once Wait has returned an exit code, so no game is still writing to it.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/Child.h"
#include "tests/reliability/StoreFile.h"
#include "tests/reliability/TempDir.h"

// The real game quit in the first frames of a level scene, before its docks have restored the
// saved upgraders: at start, after Next and after Map then Play, by the frame limit, a script's
// quit or SIGTERM. The saved board must come through unchanged every time.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using reliability::Child;
using reliability::TempDir;

// Only the values are kept, so a key whose stored type alone changed still compares equal.
std::map<std::string, nlohmann::json> Board(const fs::path& db) {
  const reliability::StoreFile file = reliability::ReadStoreFile(db);
  EXPECT_EQ(file.error, "");
  EXPECT_EQ(file.integrity, "ok");
  static const std::regex dockKey("dock[0-9]+(type)?");
  std::map<std::string, nlohmann::json> board;
  for (const auto& [key, value] : file.keys) {
    if (std::regex_match(key, dockKey)) board[key] = value["value"];
  }
  return board;
}

class QuitEarlyTest : public ::testing::Test {
 protected:
  // `run` must exist already: it is the working directory, and Child exits with 126 when it cannot
  // enter it.
  std::unique_ptr<Child> Start(const fs::path& run, const std::vector<std::string>& extra,
                               bool headless = true) {
    std::vector<std::string> argv = {TAPDRIVE_BINARY, "--remote-config", "none", "--data-dir",
                                     (run / "data").string()};
    // Position 1 keeps the program's path first, where execvp takes it from.
    if (headless) argv.insert(argv.begin() + 1, "--headless");
    argv.insert(argv.end(), extra.begin(), extra.end());
    return std::make_unique<Child>(
        argv, run / "out.txt", run,
        std::vector<std::pair<std::string, std::string>>{{"SDL_VIDEODRIVER", "offscreen"}});
  }
  fs::path Script(const fs::path& run, const std::string& text) {
    const fs::path file = run / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before a game opens it.
    std::ofstream(file) << text;
    return file;
  }
  // A copy of the save with three upgraders on the board, for one run.
  fs::path Saved(const std::string& name) {
    const fs::path run = dir / name;
    fs::create_directories(run);
    // The whole directory is copied, so whatever the seed run left beside save.db goes along.
    fs::copy(dir / "seed" / "data", run / "data", fs::copy_options::recursive);
    return run;
  }

  void SetUp() override {
    const fs::path seed = dir / "seed";
    fs::create_directories(seed);
    const std::string buy =
        "frames 2\nseconds 1.6\ncall-car SetMoney 100000\n"
        "board-buy\nframes 1\nboard-buy\nframes 1\nboard-buy\nframes 1\nseconds 1\n";
    auto game = Start(seed, {"--script", Script(seed, buy).string()});
    ASSERT_EQ(game->Wait(60s), 0) << reliability::LastLine(seed / "out.txt");
    board = Board(seed / "data" / "save.db");
    int taken = 0;
    // Counts non-zero numbers over both kinds of key: dock3 = 1 with dock3type = 0 adds one.
    // Without this check an empty board would match an empty board and the tests would prove
    // nothing.
    for (const auto& [key, value] : board)
      taken += value.is_number() && value != 0;
    ASSERT_EQ(taken, 3);
  }

  TempDir dir;
  std::map<std::string, nlohmann::json> board;
};

TEST_F(QuitEarlyTest, AQuitInTheFirstFramesOfALevelSceneKeepsTheSavedBoard) {
  const std::string next =
      "finish-level\nseconds 3.1\nclick GameManager/Canvas/SuccessMenu/NextButton\n";
  const std::string map =
      "ad-interstitial never\nframes 2\nseconds 1.6\nclick LevelCanvas/MapButton\nframes 2\n"
      "click MapCanvas/PlayButton\n";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string script;
  } cases[] = {
      {"frame limit 1", {"--frames", "1"}, ""},
      {"frame limit 2", {"--frames", "2"}, ""},
      {"quit after Next, in the frame that builds the scene", {}, next + "frames 1\nquit\n"},
      {"quit after Next, in the scene's first frame", {}, next + "frames 2\nquit\n"},
      {"quit after Map, Play", {}, map + "frames 1\nquit\n"},
      {"quit after Map, Play, in the scene's first frame", {}, map + "frames 2\nquit\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop variable is a reference, so the subtraction gives the index: case-0 to case-5.
    const fs::path run = Saved(std::string("case-") + std::to_string(&c - cases));
    std::vector<std::string> args = c.args;
    if (!c.script.empty()) args = {"--script", Script(run, c.script).string()};
    auto game = Start(run, args);
    ASSERT_EQ(game->Wait(60s), 0) << reliability::LastLine(run / "out.txt");
    EXPECT_EQ(Board(run / "data" / "save.db"), board);
  }
}

TEST_F(QuitEarlyTest, SigtermDuringStartKeepsTheSavedBoard) {
  // In a window, whose frames take real time: seeded moments over the start, where the first
  // level scene is built and restored.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> moment(0, 400);
  for (int i = 0; i < 20 && !HasFailure(); ++i) {
    const int ms = moment(random);
    SCOPED_TRACE("SIGTERM " + std::to_string(ms) + " ms after start");
    const fs::path run = Saved("term-" + std::to_string(i));
    auto game = Start(run, {}, false);
    std::this_thread::sleep_until(game->startedAt() + std::chrono::milliseconds(ms));
    // Nothing has polled the child since its start, so even if it has ended its pid is not yet
    // reaped and cannot belong to another process.
    kill(game->pid(), SIGTERM);
    const std::optional<int> code = game->Wait(30s);
    ASSERT_TRUE(code);
    // The skip leaves the whole test, not just this moment.
    if (*code == 4) GTEST_SKIP() << "no window here: " << reliability::LastLine(run / "out.txt");
    // A signal that lands before the game handles it ends the process, which Wait reports as
    // -SIGTERM; 0 means the game quit by itself.
    EXPECT_TRUE(*code == 0 || *code == -SIGTERM) << *code;
    EXPECT_EQ(Board(run / "data" / "save.db"), board);
  }
}

}  // namespace
