/*
 * Compares the physics work of attaching colliders in a small and a large generated level. Each
 * round writes a level of 50 or 400 obstacles, points the game's assets directory at it and loads
 * it in a new world. The work counter's growth, divided by the colliders added, gives one figure
 * per size, and the two must stay close.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "bench/CrowdedLevel.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/scenes/GameSetup.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstLevelScene = 3;

TEST(ManyObstaclesLoadTest, KeepingCollidersOnTheirBodiesCostsTheSamePerColliderAtAnySize) {
  const fs::path dir =
      fs::temp_directory_path() / ("tapdrive-crowded-" + std::to_string(::getpid()));
  eng::Log::SetEcho(false);
  std::vector<double> perCollider;
  for (int count : {50, 400}) {
    fs::remove_all(dir);
    bench::WriteCrowdedLevel(dir, count);
    setenv("TAPDRIVE_ASSETS_DIR", dir.c_str(), 1);
    eng::LogCapture log;
    eng::MemoryStore store;
    eng::World world{store};
    eng::Scenario scenario;
    InstallGame(world, scenario, eng::Options{});
    world.LoadSceneNow(0);
    eng::Physics& physics = eng::Physics::Of(world);
    // Both counters are read after scene 0, so the differences below belong to the level alone.
    const long work = physics.attachmentWork();
    const int colliders = physics.colliderCount();
    ASSERT_TRUE(world.LoadSceneNow(kFirstLevelScene));
    world.Frame(1.0f / 60.0f);
    // This message would mean the generated level was not used and the figures say nothing about
    // it.
    EXPECT_FALSE(log.Contains("using the default track")) << count;
    const int added = physics.colliderCount() - colliders;
    ASSERT_GT(added, count * 10) << "every wall brings its parts";
    perCollider.push_back(static_cast<double>(physics.attachmentWork() - work) / added);
    world.Shutdown();
  }
  unsetenv("TAPDRIVE_ASSETS_DIR");
  fs::remove_all(dir);
  // Before, each body walked every collider already there: the work per collider grew with
  // the level, and 2,000 obstacles took minutes.
  EXPECT_LT(perCollider[0], 12.0);
  // With 10 units per collider at 50 obstacles, 400 obstacles must stay below 11.
  EXPECT_LT(perCollider[1], perCollider[0] * 1.1) << perCollider[0];
}

}  // namespace
}  // namespace game
