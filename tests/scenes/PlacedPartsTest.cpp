#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/runner/RunGame.h"

namespace {

namespace fs = std::filesystem;

void PlayScenario(const std::string& name) {
  const fs::path data = fs::temp_directory_path() / ("tapdrive-" + name);
  fs::remove_all(data);
  // The scripts check the game's built-in defaults, not the shipped remote settings.
  const testing_support::GameRun r =
      testing_support::RunGame("--headless --remote-config none --data-dir " + data.string() +
                               " --script " + TAPDRIVE_TEST_DATA + "/scenarios/" + name);
  EXPECT_EQ(r.code, 0) << name << "\n" << r.output;
  fs::remove_all(data);
}

// The parts placed in the scenes as a player meets them: the map's car display, islands, video
// panel and test drive; a sky zone of level 1 that blurs the background.
TEST(PlacedPartsTest, ScenariosPlayThemInTheRealScenes) {
  for (const char* name : {"map_parts.txt", "blur_zone.txt"})
    PlayScenario(name);
}

}  // namespace
