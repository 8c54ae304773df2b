/*
 * Covers a sky zone's optional blur flag from the level file to the screen. The first test parses
 * small level texts and checks the value or the exact error. The fixture then writes a whole level
 * to a temporary directory, installs the game on it and moves the car between zones, reading the
 * camera's depth-of-field state after a few frames.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/PostProcess.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelLayout.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(ZoneBlurTest, TheBlurFieldIsOptionalAndMustBeTrueOrFalse) {
  // The text stops inside the first zone, so each case can add its blur field before the closing
  // brackets; the empty case leaves the field out and gets false.
  const std::string head = R"({"name": "L", "trackLength": 100, "finish": 80, "skyZones": [
      {"z": 0, "color1": [1, 1, 1], "color2": [0, 0, 0])";
  struct Case {
    std::string zone;
    bool blur;
    std::string error;
  } cases[] = {
      {"", false, ""},
      {R"(, "blur": true)", true, ""},
      {R"(, "blur": false)", false, ""},
      {R"(, "blur": "yes")", false, "lvl: skyZones[0].blur must be true or false"},
      {R"(, "blur": 1)", false, "lvl: skyZones[0].blur must be true or false"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto level = ParseLevel(nlohmann::json::parse(head + c.zone + "}]}"), "lvl", error);
    EXPECT_EQ(error, c.error) << c.zone;
    if (c.error.empty()) {
      ASSERT_TRUE(level) << c.zone;
      EXPECT_EQ(level->skyZones[0].blur, c.blur) << c.zone;
    }
  }
}

// Level 1 from a file of its own: two neighbouring blurred zones between plain ones.
class ZoneBlurLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time from deleting each
    // other's files.
    dir = fs::temp_directory_path() / ("tapdrive-zone-blur-" + std::to_string(getpid()));
    fs::create_directories(dir / "levels");
    std::ofstream(dir / "levels/level01.json") << R"({"name": "Blur", "trackLength": 100,
      "finish": 80, "skyZones": [
        {"z": 0, "color1": [0.5, 0.8, 0.9], "color2": [1, 1, 1]},
        {"z": 15, "color1": [0.9, 0.5, 0.4], "color2": [1, 1, 1], "blur": true},
        {"z": 30, "color1": [0.4, 0.5, 0.9], "color2": [1, 1, 1], "blur": true},
        {"z": 45, "color1": [0.5, 0.9, 0.5], "color2": [1, 1, 1]}]})";
    // The variable must be set before the game is installed and stay until the level has loaded.
    // It is removed afterwards so that later tests in this process do not read from a deleted
    // directory.
    setenv("TAPDRIVE_ASSETS_DIR", dir.c_str(), 1);
    eng::Log::SetEcho(false);
    InstallGame(world, scenario, eng::Options{});
    world.LoadSceneNow(0);
    for (int i = 0; i < 3; ++i)
      world.Frame(1.0f / 60.0f);
    unsetenv("TAPDRIVE_ASSETS_DIR");
  }
  void TearDown() override {
    world.Shutdown();
    fs::remove_all(dir);
  }

  // The car set down at `z` along the track; a few frames hold a physics step for the probe.
  bool BlurAt(float z) {
    eng::SceneObject& car = *world.FindPath("Track/Car");
    glm::vec3 p = car.transform().localPosition();
    // Only z is replaced, so the car keeps its height and its place across the track.
    p.z = layout::kRestZ + z;
    car.transform().SetLocalPosition(p);
    for (int i = 0; i < 3; ++i)
      world.Frame(1.0f / 60.0f);
    return world.FindPath("MainCamera")->GetComponent<eng::PostProcess>()->depthOfFieldEnabled();
  }

  fs::path dir;
  eng::MemoryStore store;
  eng::World world{store};
  eng::Scenario scenario;
};

TEST_F(ZoneBlurLevel, TheBlurFollowsTheZoneUnderTheCar) {
  ASSERT_EQ(world.sceneIndex(), 3);
  // A zone without the flag gets no Blur object at all, so there is nothing to show or hide for
  // it.
  EXPECT_EQ(world.FindPath("Track/SkyZones/SkyZone0/Blur"), nullptr);
  ASSERT_NE(world.FindPath("Track/SkyZones/SkyZone1/Blur"), nullptr);
  EXPECT_FALSE(BlurAt(5.0f));
  EXPECT_TRUE(BlurAt(20.0f));
  // Going from 20 to 35 swaps one Blur object for another. The effect must end up on even though
  // the object of the zone just left has been hidden.
  EXPECT_TRUE(BlurAt(35.0f)) << "from one blurred zone into the next the blur stays on";
  EXPECT_FALSE(world.FindPath("Track/SkyZones/SkyZone1/Blur")->activeSelf());
  EXPECT_FALSE(BlurAt(50.0f));
  EXPECT_TRUE(BlurAt(20.0f));
  EXPECT_FALSE(BlurAt(5.0f));
}

}  // namespace
}  // namespace game
