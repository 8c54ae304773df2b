#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

// The real game killed with SIGKILL at seeded moments of a scripted session: each time the store
// it leaves must open, pass SQLite's integrity check and hold a level counter the game committed,
// and the game must start on it again with the board it left. TAPDRIVE_CRASH_SEED and
// TAPDRIVE_CRASH_MOMENTS choose other moments (scripts/crash-test).
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using reliability::Child;
using reliability::EnvOr;
using reliability::TempDir;

const fs::path kSession = fs::path(TAPDRIVE_TEST_DATA) / ".." / "reliability" / "crash_session.txt";

// The keys a save of the board writes ("dock3", "dock3type") and the level counters, as
// dump-store writes them: {"type": "int", "value": 3}.
struct Saved {
  std::map<std::string, nlohmann::json> board;
  nlohmann::json reachedLevel;  // null while absent
  nlohmann::json fakeLevelNumber;

  void Take(const std::string& key, const nlohmann::json& value) {
    static const std::regex dockKey("dock[0-9]+(type)?");
    if (std::regex_match(key, dockKey)) board[key] = value;
    if (key == "reachedLevel") reachedLevel = value;
    if (key == "fakeLevelNumber") fakeLevelNumber = value;
  }
};

Saved FromDump(const fs::path& file) {
  std::ifstream in(file);
  const auto json = nlohmann::json::parse(in, nullptr, false);
  Saved s;
  EXPECT_TRUE(json.is_object()) << file;
  if (json.is_object()) {
    for (const auto& [key, value] : json.items())
      s.Take(key, value);
  }
  return s;
}

// The store a run left, which must be a sound SQLite file; one not yet created reads as fresh.
Saved ReadStore(const fs::path& db) {
  const reliability::StoreFile file = reliability::ReadStoreFile(db);
  Saved s;
  if (!file.exists) return s;
  EXPECT_EQ(file.error, "");
  EXPECT_EQ(file.integrity, "ok");
  for (const auto& [key, value] : file.keys) {
    EXPECT_NE(value["type"], "unknown") << key;
    s.Take(key, value);
  }
  return s;
}

// The highest N of the lines "crash-session: <what> board N" a run printed.
int LastMark(const fs::path& output, const std::string& what) {
  const std::string mark = "crash-session: " + what + " board ";
  int last = 0;
  for (const std::string& line : reliability::ReadLines(output)) {
    if (line.rfind(mark, 0) == 0) last = std::max(last, std::atoi(line.c_str() + mark.size()));
  }
  return last;
}

// `n` moments in [0, length), one at a random point in each of n equal stretches, so they
// cover the whole session.
std::vector<std::chrono::microseconds> Moments(uint64_t seed, size_t n,
                                               std::chrono::microseconds length) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> within(0.0, 1.0);
  std::vector<std::chrono::microseconds> moments;
  for (size_t i = 0; i < n; ++i) {
    const double at = (static_cast<double>(i) + within(random)) / static_cast<double>(n);
    moments.emplace_back(static_cast<int64_t>(at * static_cast<double>(length.count())));
  }
  return moments;
}

class CrashTest : public ::testing::Test {
 protected:
  // The session in a directory of its own: the data directory inside, dumps beside it.
  std::unique_ptr<Child> Start(const fs::path& run, const std::vector<std::string>& extra) {
    fs::create_directories(run);
    std::vector<std::string> argv = {TAPDRIVE_BINARY, "--headless", "--remote-config",
                                     "none",          "--data-dir", (run / "data").string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return std::make_unique<Child>(argv, run / "out.txt", run);
  }
  std::unique_ptr<Child> StartSession(const fs::path& run) {
    return Start(run, {"--script", kSession.string()});
  }

  TempDir dir;
};

TEST_F(CrashTest, AKillAtAnyMomentLeavesAStoreWithABoardAndLevelTheGameCommitted) {
  // The session played through once: how long it takes here, and every state it saves.
  const fs::path reference = dir / "reference";
  auto whole = StartSession(reference);
  ASSERT_EQ(whole->Wait(120s), 0) << reliability::LastLine(reference / "out.txt");
  const auto length = std::chrono::duration_cast<std::chrono::microseconds>(Child::Clock::now() -
                                                                            whole->startedAt());
  const int saves = LastMark(reference / "out.txt", "saving");
  ASSERT_GE(saves, 2) << "the session saves the board at each level's end and at quit";
  std::vector<Saved> states(1);  // the fresh store: nothing saved yet
  for (int k = 1; k < saves; ++k)
    states.push_back(FromDump(reference / ("board-" + std::to_string(k) + ".json")));
  states.push_back(ReadStore(reference / "data" / "save.db"));

  const uint64_t seed = EnvOr("TAPDRIVE_CRASH_SEED", 1);
  const size_t count = EnvOr("TAPDRIVE_CRASH_MOMENTS", 20);
  const auto moments = Moments(seed, count, length);
  struct Left {
    fs::path run;
    std::string trace;
    Saved saved;
  };
  std::vector<Left> runs;
  int killed = 0;
  for (size_t i = 0; i < moments.size() && !HasFailure(); ++i) {
    Left& left = runs.emplace_back();
    left.run = dir / ("kill-" + std::to_string(i));
    left.trace = "seed " + std::to_string(seed) + ", kill " + std::to_string(i) + " at " +
                 std::to_string(moments[i].count() / 1000) + " ms of " +
                 std::to_string(length.count() / 1000);
    SCOPED_TRACE(left.trace);
    const fs::path out = left.run / "out.txt";
    auto game = StartSession(left.run);
    std::this_thread::sleep_until(game->startedAt() + moments[i]);
    game->Kill();
    const std::optional<int> code = game->Wait(0ms);
    ASSERT_TRUE(code);
    killed += *code == -SIGKILL;
    if (*code != -SIGKILL) {
      ASSERT_EQ(*code, 0) << reliability::LastLine(out);
    }

    // Marks printed before a save and after it bound what the store may hold (a level's end
    // waits for its save to reach the disk); a session that ended first has saved its last
    // board.
    const int from = *code == 0 ? saves : LastMark(out, "saved");
    const int to = *code == 0 ? saves : LastMark(out, "saving");
    left.saved = ReadStore(left.run / "data" / "save.db");
    const Saved& s = left.saved;
    // The board is saved in every frame that changes it, so between the marks it may hold any
    // of the session's boards; BoardKillTest follows it frame by frame.
    bool reached = false, shown = false;
    for (int k = from; k <= to; ++k) {
      reached |= s.reachedLevel == states[static_cast<size_t>(k)].reachedLevel;
      shown |= s.fakeLevelNumber == states[static_cast<size_t>(k)].fakeLevelNumber;
    }
    EXPECT_TRUE(reached) << "reachedLevel " << s.reachedLevel << " between saves " << from
                         << " and " << to;
    EXPECT_TRUE(shown) << "fakeLevelNumber " << s.fakeLevelNumber << " between saves " << from
                       << " and " << to;
  }

  // The game starts on what each kill left, keeps it and sets nothing aside as corrupt; a few
  // at a time, as the kills no longer need the machine to themselves.
  constexpr size_t kAtOnce = 4;
  for (size_t first = 0; first < runs.size() && !HasFailure(); first += kAtOnce) {
    const size_t last = std::min(first + kAtOnce, runs.size());
    std::vector<std::unique_ptr<Child>> again;
    for (size_t i = first; i < last; ++i)
      again.push_back(Start(runs[i].run, {"--frames", "2"}));
    for (size_t i = first; i < last; ++i) {
      const Left& left = runs[i];
      SCOPED_TRACE(left.trace + ", started again");
      ASSERT_EQ(again[i - first]->Wait(60s), 0) << reliability::LastLine(left.run / "out.txt");
      for (const auto& entry : fs::directory_iterator(left.run / "data"))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << entry.path();
      const Saved restarted = ReadStore(left.run / "data" / "save.db");
      if (!left.saved.board.empty()) {
        EXPECT_EQ(restarted.board, left.saved.board);
      }
      EXPECT_EQ(restarted.fakeLevelNumber, left.saved.fakeLevelNumber);
    }
  }
  // The moments lie inside the session, so most of them catch it running.
  EXPECT_GE(killed, static_cast<int>(moments.size()) / 2);
}

}  // namespace
