/*
 * Plays the map_parts script through the headless game on an emptied data directory and passes
 * when the game exits with code 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/runner/RunGame.h"

namespace {

namespace fs = std::filesystem;

void PlayScenario(const std::string& name) {
  const fs::path data = fs::temp_directory_path() / ("tapdrive-" + name);
  // A save from an earlier run would change the progress the script starts from.
  fs::remove_all(data);
  // The scripts check the game's built-in defaults, not the shipped remote settings.
  const testing_support::GameRun r =
      testing_support::RunGame("--headless --remote-config none --data-dir " + data.string() +
                               " --script " + TAPDRIVE_TEST_DATA + "/scenarios/" + name);
  EXPECT_EQ(r.code, 0) << name << "\n" << r.output;
  fs::remove_all(data);
}

TEST(MapPartsTest, TheMapShowsTheDrivenCarAndOffersItsButtons) {
  PlayScenario("map_parts.txt");
}

}  // namespace
