/*
 * Checks how saved progress shapes the map scene. Each case writes two saved values to an empty
 * store, loads the map and runs one frame. The camera's targets and the islands, found by path,
 * are then compared with the level expected to be current.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "game/flow/MapSceneCam.h"
#include "game/flow/SavedState.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/Scenes.h"

namespace game {
namespace {

TEST(MapSceneTest, OneIslandPerLevelMarkedByProgressAndTheCameraStartsAtTheCurrentOne) {
  // The current island is the reached scene index less the 3 scenes before the levels: 8 gives
  // island 5. The looped flag marks a level number beyond the ten islands.
  struct Case {
    int reachedLevel;
    int fakeLevelNumber;
    int current;
    bool looped;
  } cases[] = {
      {3, 1, 0, false},  // a fresh game
      {8, 6, 5, false},  {12, 10, 9, false},
      {5, 14, 2, true},   // the loop has begun: no island is locked
      {99, 3, 0, false},  // a scene index that is no level reads as the first
  };
  eng::Log::SetEcho(false);
  for (const Case& c : cases) {
    eng::MemoryStore store;
    eng::World world{store};
    eng::Scenario scenario;
    InstallGame(world, scenario, eng::Options{});
    // Written before the load, because the scene takes its islands and camera position from the
    // save.
    Write(store, saved::reachedLevel, c.reachedLevel);
    Write(store, saved::fakeLevelNumber, c.fakeLevelNumber);
    world.LoadSceneNow(2);
    world.Frame(1.0f / 60.0f);

    MapSceneCam& cam = *world.FindObjectOfType<MapSceneCam>();
    ASSERT_EQ(cam.targets.size(), static_cast<size_t>(kLevelCount));
    EXPECT_EQ(cam.level, c.current) << c.reachedLevel;
    EXPECT_EQ(cam.target, cam.targets[c.current]);
    EXPECT_EQ(cam.maxlevel, kLevelCount);
    // After a single frame the camera is already at its target; it does not travel there from
    // elsewhere.
    EXPECT_LT(glm::distance(cam.transform().position(), cam.target->transform().position()), 0.01f);
    for (int i = 0; i < kLevelCount; ++i) {
      // Object names count from 0 and the painted numbers from 1: Island0 shows "1".
      const std::string island = "MapPath/Island" + std::to_string(i);
      ASSERT_NE(world.FindPath(island), nullptr) << island;
      EXPECT_EQ(world.FindPath(island + "/Number/Text")->GetComponent<eng::Text>()->text,
                std::to_string(i + 1));
      // For reached scene 8, islands 0 to 4 have a tick, 5 the car and 6 to 9 a lock. Once looped,
      // every island but the current one has a tick.
      const bool finished = i != c.current && (i < c.current || c.looped);
      EXPECT_EQ(world.FindPath(island + "/Tick") != nullptr, finished) << island;
      EXPECT_EQ(world.FindPath(island + "/Lock") != nullptr, !finished && i != c.current) << island;
      EXPECT_EQ(world.FindPath(island + "/Car") != nullptr, i == c.current) << island;
      // Each stop looks down on its own island.
      const glm::vec3 stop = cam.targets[i]->transform().position();
      const glm::vec3 at = world.FindPath(island)->transform().position();
      EXPECT_FLOAT_EQ(stop.x, at.x);
      EXPECT_LT(stop.z, at.z);
    }
    world.Shutdown();
  }
}

}  // namespace
}  // namespace game
