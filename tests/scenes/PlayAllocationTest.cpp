#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/FrameSamples.h"
#include "app/HeadlessReplay.h"
#include "engine/core/HeapCount.h"
#include "engine/core/Log.h"
#include "engine/input/Recording.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct RecordedLevel {
  const char* file;
  int reachedLevel;  // the next level's scene (after the last, the second's): it was finished
  float money;       // what the recorded run ended with, so the replay played out the same
  // Allocations still made after the load, by what is left (below), with 2 % of room; to go
  // down to 0.
  long left;
};

class PlayAllocationTest : public testing::TestWithParam<RecordedLevel> {};

// The automatic player's run through a whole level, replayed: after the scene loads, buying,
// merging, fitting and breaking walls make no new upgraders and no routine per wall part. What
// still allocates: the part model an upgrader builds the first time it shows a look; store keys
// longer than a short string's inline room, copied at each read and write of a buy; the routine
// state of a dropped upgrader's flight back and of a wall's collapse; the analytics of a
// purchase; kept lists growing on their first use (the first ad delivery, the interface's element
// list). A build that counts no allocations still plays the level through.
TEST_P(PlayAllocationTest, AfterTheLoadOnlyWhatIsLeftAllocates) {
  eng::Log::SetEcho(false);
  const std::string path = std::string(TAPDRIVE_TEST_DATA) + "/../../bench/data/" + GetParam().file;
  eng::Recording recording;
  ASSERT_EQ(eng::Recording::Load(path, recording), "");
  const fs::path dir = fs::temp_directory_path() / ("tapdrive-play-" + std::to_string(getpid()));
  FrameSamples samples(static_cast<size_t>(recording.frameCount()) + 1);
  const ReplayOutcome run = PlayHeadlessReplay(path, dir.string(), &samples);
  fs::remove_all(dir);
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.store["reachedLevel"]["value"], GetParam().reachedLevel);
  EXPECT_EQ(run.store["money"]["value"], GetParam().money);

  if (eng::HeapAllocations() < 0) GTEST_SKIP() << "this build does not count allocations";
  const auto& allocations = samples.allocations();
  ASSERT_EQ(static_cast<long>(allocations.size()), recording.frameCount());
  long total = 0;
  std::string frames;
  for (size_t i = kReplayLoadFrames; i < allocations.size(); ++i) {
    total += allocations[i];
    if (allocations[i] != 0 && frames.size() < 400)
      frames += " " + std::to_string(i + 1) + ":" + std::to_string(allocations[i]);
  }
  EXPECT_LE(total, GetParam().left) << "frame:allocations" << frames;
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayAllocationTest,
                         testing::Values(RecordedLevel{"level2-play.json", 5, 1832.0f, 1440},
                                         RecordedLevel{"level10-play.json", 4, 1869.0f, 2790}));

}  // namespace
}  // namespace game
