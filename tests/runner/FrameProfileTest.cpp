/*
 * Runs the frame loop with a profiler attached and reads back the CSV it wrote, both in process
 * and through the real executable. In process, a component does known work in known frames: it
 * allocates, saves or sleeps. After each `Frame` comes `CommitFrame`, then `Finish` prints the
 * summary, and only then is the file parsed and its rows compared with that work. Row 0 holds the
 * column names, so row N belongs to frame N. The fixture gives each test a temporary directory and
 * removes it afterwards.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/HeapCount.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FrameStageHistory.h"
#include "engine/runner/FrameProfiler.h"
#include "engine/runner/Runner.h"
#include "engine/store/MemoryStore.h"
#include "tests/runner/RunGame.h"

namespace {

namespace fs = std::filesystem;

// Splits at every comma with no regard for quotes. A file that can't be opened gives no rows, so
// the tests assert the row count before they index into the result.
std::vector<std::vector<std::string>> ReadCsv(const fs::path& file) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream cellStream(line);
    std::string cell;
    while (std::getline(cellStream, cell, ','))
      cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// A memory store that, like the save store, makes one commit at a frame's end when the frame
// wrote anything.
class CountingStore final : public eng::PrefStore {
 public:
  std::optional<Value> Read(const std::string& key) const override { return inner.Read(key); }
  // Only a write marks the frame as dirty. The two deletes below pass straight through, so a frame
  // that only deletes would count no commit.
  void Write(const std::string& key, const Value& value) override {
    inner.Write(key, value);
    pending = true;
  }
  void DeleteKey(const std::string& key) override { inner.DeleteKey(key); }
  void DeleteAll() override { inner.DeleteAll(); }
  std::vector<Entry> Entries() const override { return inner.Entries(); }
  void Transaction(const std::function<void()>& writes) override { inner.Transaction(writes); }
  // Called at the end of each frame, but it counts only when something was written since the last
  // call. Two writes before one commit therefore add 1, and an idle frame adds 0.
  void Commit() override {
    commits += pending ? 1 : 0;
    pending = false;
  }

  eng::MemoryStore inner;
  bool pending = false;
  long commits = 0;
};

// Allocates in its third frame and saves twice as one transaction in its fifth.
class Busy : public eng::ComponentOf<Busy> {
 public:
  void Tick() override {
    ++frame;
    // The block is held in a member, so it is allocated once in frame 3 and no later tick frees or
    // replaces it. Frame 4 can then be expected to allocate nothing.
    if (frame == 3) kept = std::make_shared<std::vector<int>>(64);
    if (frame == 5) {
      world().store().Transaction([this] {
        world().store().SetInt("a", 1);
        world().store().SetInt("b", 2);
      });
    }
  }
  int frame = 0;
  std::shared_ptr<std::vector<int>> kept;
};

// Its frame ticks take at least 2 ms.
class SlowTick : public eng::ComponentOf<SlowTick> {
 public:
  void Tick() override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
};

class FrameProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    // The process id keeps test processes that run side by side out of each other's files.
    dir = fs::temp_directory_path() / ("tapdrive-profile-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FrameProfileTest, EachFrameIsARowWithItsStagesAllocationsAndCommits) {
  CountingStore store;
  eng::FrameProfiler profiler;
  ASSERT_EQ(profiler.Open((dir / "p.csv").string()), "");
  // The lambda reads the store by reference, so the store is declared before the profiler and
  // outlives it.
  profiler.SetCommitCounter([&store] { return store.commits; });
  {
    // The inner block ends the world's life before `Finish` is called, while the store and the
    // profiler it refers to are still alive.
    eng::World world(store);
    world.SetFrameObserver(&profiler);
    world.CreateObject("busy").AddComponent<Busy>();
    for (int i = 0; i < 6; ++i) {
      world.Frame(0.01f);
      // The commit has to follow its own frame directly: the save made in tick 5 is then counted
      // in row 5 and not in a later one.
      eng::CommitFrame(world);
    }
    store.SetInt("between frames", 1);  // outside every frame: in no row
    store.Commit();
  }
  std::ostringstream summary;
  profiler.Finish(summary);
  EXPECT_NE(summary.str().find("profile: 6 frames"), std::string::npos);
  for (const char* line : {"input", "physics", "ticks", "commit", "store", "total", "allocations"})
    EXPECT_NE(summary.str().find(std::string("\n") + line + " "), std::string::npos) << line;

  const auto rows = ReadCsv(dir / "p.csv");
  // Six frames and the header row.
  ASSERT_EQ(rows.size(), 7u);
  // The stage columns start at index 1, after the frame number, and allocations and commits come
  // last. The indices below count from the back for those two, so a new stage doesn't shift them.
  ASSERT_EQ(rows[0].size(), eng::kFrameStageCount + 5);
  EXPECT_EQ(rows[0].front(), "frame");
  EXPECT_EQ(rows[0][1], "input_us");
  EXPECT_EQ(rows[0][rows[0].size() - 2], "allocations");
  EXPECT_EQ(rows[0].back(), "commits");
  // Row N is frame N, Busy's Nth tick.
  const size_t allocations = rows[0].size() - 2, commits = rows[0].size() - 1;
  EXPECT_EQ(rows[5][commits], "1");
  EXPECT_EQ(rows[4][commits], "0");
  // The allocation column is checked only where the heap counter gives a count that isn't
  // negative.
  if (eng::HeapAllocations() >= 0) {
    EXPECT_GE(std::stol(rows[3][allocations]), 1);
    EXPECT_EQ(rows[4][allocations], "0");
  }
  // One commit from frame 5, whose two values share a transaction, and one from the write after
  // the last frame.
  EXPECT_EQ(store.commits, 2);
}

TEST_F(FrameProfileTest, TheGameWritesTheProfileOrSaysWhyNot) {
  const std::string csv = (dir / "run.csv").string();
  const auto run = testing_support::RunGame("--headless --frames 20 --data-dir " +
                                            (dir / "data").string() + " --profile " + csv);
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_NE(run.output.find("profile: 20 frames"), std::string::npos) << run.output;
  EXPECT_EQ(ReadCsv(csv).size(), 21u);

  // The parent directory `missing` is never created, so the CSV can't be opened and the game must
  // exit with 2.
  const auto bad =
      testing_support::RunGame("--headless --frames 1 --data-dir " + (dir / "data").string() +
                               " --profile " + (dir / "missing" / "p.csv").string());
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.output.find("cannot write the profile"), std::string::npos) << bad.output;
}

TEST_F(FrameProfileTest, TheInspectorsFrameGraphAndTheProfileSeeTheSameFrames) {
  eng::MemoryStore store;
  eng::FrameProfiler profiler;
  ASSERT_EQ(profiler.Open((dir / "both.csv").string()), "");
  eng::FrameStageHistory graph;
  {
    eng::World world(store);
    world.SetFrameObserver(&profiler);
    // Installed after the profiler was set as observer, so the graph has to pass each call on to
    // it. Otherwise the CSV would get no rows and the row count below would fail.
    graph.Install(world);
    graph.Install(world);  // again: it must not pass the calls on to itself
    world.CreateObject("slow").AddComponent<SlowTick>();
    for (int i = 0; i < 4; ++i) {
      world.Frame(0.01f);
      eng::CommitFrame(world);
    }
  }
  std::ostringstream summary;
  profiler.Finish(summary);
  const auto rows = ReadCsv(dir / "both.csv");
  ASSERT_EQ(rows.size(), 5u);
  const size_t ticks = static_cast<size_t>(eng::FrameStage::Ticks);
  // Ties the enum's order to the column order before the loop relies on the offset; the 1 skips
  // the frame number.
  ASSERT_EQ(rows[0][1 + ticks], "ticks_us");
  // The CSV is in microseconds and the graph below in milliseconds, so the 2 ms sleep is 2000 here
  // and 2.0 there.
  for (size_t row = 1; row < rows.size(); ++row)
    EXPECT_GE(std::stof(rows[row][1 + ticks]), 2000.0f) << "profile row " << row;

  // The graph files a frame as the next begins: the first three are in it, nothing older.
  const auto& graphed = graph.history(ticks);
  // Steps back through a ring of `kHistory` slots. Adding n before the modulo keeps the index from
  // going negative: with newest at 1, three frames back is slot n - 2.
  const auto back = [&graph](int frames) {
    const int n = eng::FrameStageHistory::kHistory;
    return static_cast<size_t>((graph.newest() - frames + n) % n);
  };
  for (int frame = 0; frame < 3; ++frame)
    EXPECT_GE(graphed[back(frame)], 2.0f) << "graphed frame " << frame;
  // The fourth frame was never followed by a fifth, so only three are filed and the slot before
  // them still holds zero.
  EXPECT_FLOAT_EQ(graphed[back(3)], 0.0f);
}

}  // namespace
