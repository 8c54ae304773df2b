#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/Child.h"
#include "tests/reliability/StoreFile.h"
#include "tests/reliability/TempDir.h"

// The real game killed with SIGKILL during seeded play that buys, merges, fits, holds and drops
// upgraders back while others fly home: the store it leaves must hold the board and the money of
// a frame the game finished shortly before the kill, never an older board, and the game must
// start on it. TAPDRIVE_CRASH_SEED and TAPDRIVE_CRASH_MOMENTS choose other moments
// (scripts/crash-test).
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using reliability::Child;
using reliability::EnvOr;
using reliability::TempDir;

// The writer thread's look at the store comes every 20 ms; a commit handed over this long before
// the kill has reached the file.
constexpr auto kWriterLag = 300ms;

// The keys that say what the player owns: the board, the money, and what was bought.
using Owned = std::map<std::string, nlohmann::json>;

bool IsOwned(const std::string& key) {
  static const std::regex dockKey("dock[0-9]+(type)?");
  return std::regex_match(key, dockKey) || key == "money" || key == "SpawnNumber" ||
         key == "total_spend";
}

Owned FromDump(const fs::path& file) {
  std::ifstream in(file);
  const auto json = nlohmann::json::parse(in, nullptr, false);
  Owned owned;
  if (!json.is_object()) return owned;
  for (const auto& [key, value] : json.items()) {
    if (IsOwned(key)) owned[key] = value["value"];
  }
  return owned;
}

Owned FromStore(const fs::path& db) {
  const reliability::StoreFile file = reliability::ReadStoreFile(db);
  Owned owned;
  if (!file.exists) return owned;
  EXPECT_EQ(file.error, "");
  EXPECT_EQ(file.integrity, "ok");
  for (const auto& [key, value] : file.keys) {
    if (IsOwned(key)) owned[key] = value["value"];
  }
  return owned;
}

// The board as the scene had it in a dump-state file: the dock keys its upgraders belong in.
Owned SceneBoard(const fs::path& file) {
  std::ifstream in(file);
  const auto json = nlohmann::json::parse(in, nullptr, false);
  Owned board;
  for (int i = 0; i < 10; ++i) {
    board["dock" + std::to_string(i)] = 0;
    board["dock" + std::to_string(i) + "type"] = "";
  }
  if (!json.is_object()) return board;
  static const std::regex dockPath("Board/Dock([0-9]+)");
  for (const auto& o : json["objects"]) {
    if (!o.value("activeInHierarchy", false)) continue;
    for (const auto& c : o["components"]) {
      std::smatch m;
      const std::string target = c["fields"].value("targetDock", "");
      if (c["type"] != "Upgrader" || !std::regex_match(target, m, dockPath)) continue;
      board["dock" + m[1].str()] = c["fields"]["level"];
      board["dock" + m[1].str() + "type"] = c["fields"]["typeString"];
    }
  }
  return board;
}

constexpr int kSceneEvery = 50;

// What a play script adds at its marks besides the mark itself.
enum class Extra {
  none,
  // The store as the game has it at every mark, and the scene every kSceneEvery.
  dumps,
  // A dump of the world every few marks, which changes nothing but takes about a phone frame's
  // time, so a fast build's play lasts long enough for the writer's lag to be small beside it.
  pace,
};

// One frame per step (a click's two: its press frame changes nothing saved), each followed by a
// mark, so a mark tells which frames have finished.
std::string PlayScript(uint64_t seed, int steps, Extra extra) {
  const bool dumps = extra == Extra::dumps;
  std::mt19937_64 random(seed);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
  const auto dock = [&] { return "Board/Dock" + std::to_string(pick(10)); };
  std::ostringstream s;
  s << "ad-interstitial never\nframes 2\nseconds 1.6\n";
  const auto mark = [&](int k) {
    s << "echo kill-play: " << k << "\n";
    if (dumps) s << "dump-store store-" << k << ".json\n";
    if (dumps && k % kSceneEvery == 0) s << "dump-state scene-" << k << ".json\n";
    if (extra == Extra::pace && k % 4 == 0) s << "dump-state pace.json\n";
  };
  mark(0);
  bool held = false;
  for (int k = 1; k <= steps; ++k) {
    const int roll = pick(10);
    if (!held && roll < 3 && k < steps) {
      // Money first, in a frame of its own: the press frame of the click that follows then
      // commits nothing new, so every frame's end the store sees is the state at a mark.
      s << "call-car SetMoney 1000000\nframes 1\n";
      mark(k++);
      s << "click LevelCanvas/BuyButton\n";
    } else if (!held && roll < 8) {
      s << "press-object " << dock() << "\n";
      held = true;
    } else if (held && roll < 5) {
      const std::string targets[] = {dock(), "Track/Car", ""};
      const std::string& to = targets[pick(3)];
      s << (to.empty() ? "move 540 500 1" : "move-object " + to + " 1") << "\n";
    } else if (held && roll < 8) {
      s << "release\n";
      held = false;
    } else {
      s << "frames 1\n";
    }
    mark(k);
  }
  return s.str();
}

int LastMark(const fs::path& output) {
  const std::string mark = "kill-play: ";
  int last = -1;
  for (const std::string& line : reliability::ReadLines(output)) {
    if (line.rfind(mark, 0) == 0) last = std::max(last, std::atoi(line.c_str() + mark.size()));
  }
  return last;
}

// The last lines of a run's output that are not marks: why it ended.
std::string Why(const fs::path& output) {
  std::string why;
  for (const std::string& line : reliability::ReadLines(output)) {
    if (line.rfind("kill-play: ", 0) != 0)
      why = line.find(".txt:") != std::string::npos ? line : why;
  }
  return why.empty() ? reliability::LastLine(output) : why;
}

class BoardKillTest : public ::testing::Test {
 protected:
  std::unique_ptr<Child> Start(const fs::path& run, const std::vector<std::string>& extra) {
    fs::create_directories(run);
    std::vector<std::string> argv = {TAPDRIVE_BINARY, "--headless", "--remote-config",
                                     "none",          "--data-dir", (run / "data").string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return std::make_unique<Child>(argv, run / "out.txt", run);
  }
  fs::path Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file;
  }

  TempDir dir;
};

TEST_F(BoardKillTest, AKillAtAnyFrameOfPlayLeavesTheBoardAndMoneyOfARecentFrame) {
  constexpr int kSteps = 600;
  const uint64_t seed = EnvOr("TAPDRIVE_CRASH_SEED", 1);
  const size_t count = EnvOr("TAPDRIVE_CRASH_MOMENTS", 20);

  // Played through once with the store dumped at every mark; once more to time it.
  const fs::path reference = dir / "reference";
  auto whole = Start(
      reference,
      {"--script", Write(reference / "play.txt", PlayScript(seed, kSteps, Extra::dumps)).string()});
  ASSERT_EQ(whole->Wait(120s), 0) << Why(reference / "out.txt");
  std::vector<Owned> states;
  for (int k = 0; k <= kSteps; ++k)
    states.push_back(FromDump(reference / ("store-" + std::to_string(k) + ".json")));
  // The store follows the scene: what stood on the board at a frame's end is saved with it.
  for (int k = kSceneEvery; k <= kSteps; k += kSceneEvery) {
    const Owned scene = SceneBoard(reference / ("scene-" + std::to_string(k) + ".json"));
    const Owned& stored = states[static_cast<size_t>(k)];
    for (const auto& [key, value] : scene) {
      const auto it = stored.find(key);
      EXPECT_TRUE(it != stored.end() && it->second == value)
          << key << " at mark " << k << ": stored "
          << (it == stored.end() ? "nothing" : it->second.dump()) << ", on the board " << value;
    }
  }
  int changes = 0;
  for (int k = 1; k <= kSteps; ++k)
    changes += states[static_cast<size_t>(k)] != states[static_cast<size_t>(k - 1)];
  ASSERT_GE(changes, kSteps / 20) << "the play changes the board and money often";

  // Timed as it is; a build so fast that the play is over in a few writer looks is paced.
  fs::path play = Write(dir / "play.txt", PlayScript(seed, kSteps, Extra::none));
  const auto Time = [&](const fs::path& script) {
    // A fresh store each time, as every kill run gets.
    const fs::path timing = dir / ("timing-" + script.stem().string());
    auto timed = Start(timing, {"--script", script.string()});
    EXPECT_EQ(timed->Wait(120s), 0) << Why(timing / "out.txt");
    return Child::Clock::now() - timed->startedAt();
  };
  auto length = Time(play);
  if (length < 2 * kWriterLag) {
    play = Write(dir / "paced.txt", PlayScript(seed, kSteps, Extra::pace));
    length = Time(play);
  }
  ASSERT_FALSE(HasFailure());

  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> within(0.0, 1.0);
  std::vector<fs::path> left;
  for (size_t i = 0; i < count && !HasFailure(); ++i) {
    const auto at = std::chrono::duration_cast<std::chrono::microseconds>(
        length * ((static_cast<double>(i) + within(random)) / static_cast<double>(count)));
    const fs::path run = left.emplace_back(dir / ("kill-" + std::to_string(i)));
    SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(i) + " at " +
                 std::to_string(at.count() / 1000) + " ms");
    auto game = Start(run, {"--script", play.string()});
    int before = -1;
    if (at > kWriterLag) {
      std::this_thread::sleep_until(game->startedAt() + at - kWriterLag);
      before = LastMark(run / "out.txt");
    }
    std::this_thread::sleep_until(game->startedAt() + at);
    game->Kill();
    const std::optional<int> code = game->Wait(0ms);
    ASSERT_TRUE(code);
    const int last = *code == 0 ? kSteps : LastMark(run / "out.txt");
    if (*code != -SIGKILL) {
      ASSERT_EQ(*code, 0) << Why(run / "out.txt");
    }

    // Frames up to `before` had committed well before the kill, `last + 1` may have just.
    const Owned owned = FromStore(run / "data" / "save.db");
    bool found = before < 0 && owned.empty();
    for (int k = std::max(before, 0); k <= std::min(last + 1, kSteps) && !found; ++k)
      found = owned == states[static_cast<size_t>(k)];
    EXPECT_TRUE(found) << "the store holds no frame between marks " << before << " and " << last + 1
                       << ": " << nlohmann::json(owned);
  }

  // The game starts on what each kill left and keeps it, with no board fault; a few at a time.
  constexpr size_t kAtOnce = 4;
  for (size_t first = 0; first < left.size() && !HasFailure(); first += kAtOnce) {
    const size_t end = std::min(first + kAtOnce, left.size());
    std::vector<Owned> killed;
    std::vector<std::unique_ptr<Child>> again;
    for (size_t i = first; i < end; ++i) {
      killed.push_back(FromStore(left[i] / "data" / "save.db"));
      again.push_back(Start(left[i], {"--frames", "3"}));
    }
    for (size_t i = first; i < end; ++i) {
      SCOPED_TRACE(left[i].filename().string() + ", started again");
      ASSERT_EQ(again[i - first]->Wait(60s), 0) << reliability::LastLine(left[i] / "out.txt");
      for (const std::string& line : reliability::ReadLines(left[i] / "out.txt"))
        EXPECT_EQ(line.rfind("Board: ", 0), std::string::npos) << line;
      const Owned restarted = FromStore(left[i] / "data" / "save.db");
      for (const auto& [key, value] : killed[i - first]) {
        if (key.rfind("dock", 0) == 0) {
          EXPECT_EQ(restarted.at(key), value) << key;
        }
      }
    }
  }
}

}  // namespace
