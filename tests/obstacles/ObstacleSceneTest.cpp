#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/BoardCommands.h"
#include "game/board/GameplayController.h"
#include "game/board/Upgrader.h"
#include "game/car/CarLevelManager.h"
#include "game/obstacles/BallWall.h"
#include "game/obstacles/ObstacleController.h"
#include "game/scenes/GameSetup.h"

namespace game {
namespace {

// Level 2 of the real game: a stone wall needing digger 1 at 25, a chain gate at 50.
struct Level2 {
  eng::MemoryStore store;
  eng::World world{store};
  eng::Scenario scenario;
  CarLevelManager* car = nullptr;

  Level2() {
    eng::Log::SetEcho(false);
    InstallGame(world, scenario, eng::Options{});
    world.LoadSceneNow(0);
    Frames(3);
    world.LoadSceneNow(4);
    Frames(2);
    car = world.FindObjectOfType<CarLevelManager>();
  }
  ~Level2() { world.Shutdown(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.Frame(1.0f / 60.0f);
  }
  void Tap() {
    auto& input = *world.GetSystem<eng::Input>();
    input.FeedPointer(0, {100.0f, 1800.0f}, true);
    Frames(1);
    input.FeedPointer(0, {100.0f, 1800.0f}, false);
    Frames(9);
  }
  float MaxZ() const { return car->maxPos->transform().localPosition().z; }
  float CarZ() const { return car->transform().localPosition().z; }
};

TEST(ObstacleSceneTest, TheCarStopsAtTheWallThenBreaksThroughWithADigger) {
  Level2 g;
  ASSERT_EQ(g.car->obstacles.size(), 2u);
  EXPECT_EQ(g.car->obstacles[0]->id, "level2Wall");
  EXPECT_EQ(g.car->obstacles[1]->id, "level2Gate");
  EXPECT_EQ(g.car->obstacleIds.size(), 2u);
  BallWall& wall = *g.world.FindObjectOfType<BallWall>();
  EXPECT_EQ(wall.object().parent(), nullptr);

  for (auto set : {&CarLevelManager::SetNitroLevel, &CarLevelManager::SetWheelLevel,
                   &CarLevelManager::SetEngineLevel})
    (g.car->*set)(3);
  const float wallStop = g.car->obstacles[0]->obstaclePos->transform().localPosition().z;
  EXPECT_FLOAT_EQ(g.MaxZ(), wallStop);
  for (int i = 0; i < 300 && g.CarZ() < wallStop - 0.3f; ++i)
    g.Tap();
  g.Tap();
  EXPECT_NEAR(g.CarZ(), wallStop, 0.5f);
  EXPECT_FALSE(wall.firstTouch) << "a blocked car does not reach the wall";

  g.car->SetDiggerlevel(1);
  const float gateStop = g.car->obstacles[1]->obstaclePos->transform().localPosition().z;
  EXPECT_FLOAT_EQ(g.MaxZ(), gateStop);
  for (int i = 0; i < 300 && g.car->diggerLevel != 0; ++i)
    g.Tap();
  EXPECT_TRUE(wall.firstTouch);
  EXPECT_EQ(g.store.GetString("level2Wallpassed"), "true");
  EXPECT_EQ(g.car->diggerLevel, 0) << "the reset trigger behind the wall took the digger";
  ASSERT_EQ(g.car->obstacles.size(), 1u);
  EXPECT_FLOAT_EQ(g.MaxZ(), gateStop);
}

// Played as on a phone: the car breaks the wall, is stopped at the gate, gets its chain and
// passes the gate's reset trigger; from then on nothing blocks, so buying gives car parts.
TEST(ObstacleSceneTest, PastTheLastObstacleTheBoardOffersCarPartsAgain) {
  Level2 g;
  GameplayController& board = *g.world.FindObjectOfType<GameplayController>();
  g.store.SetInt("SpawnNumber", 5);
  g.car->SetNitroLevel(3);
  g.car->SetWheelLevel(2);
  g.car->SetEngineLevel(2);  // carLevel 7: rests beyond the gate, short of the finish
  g.car->SetDiggerlevel(1);
  const float gateStop = g.car->obstacles[1]->obstaclePos->transform().localPosition().z;
  for (int i = 0; i < 2000 && g.CarZ() < gateStop - 2.5f; ++i)
    g.Frames(1);
  ASSERT_EQ(g.car->obstacles.size(), 1u) << "the wall is broken";
  EXPECT_TRUE(board.onlySpawnChain);

  g.car->SetChainlevel(1);
  for (int i = 0; i < 2000 && !g.car->obstacles.empty(); ++i)
    g.Frames(1);
  ASSERT_TRUE(g.car->obstacles.empty()) << "the gate's reset trigger passed it";
  EXPECT_EQ(g.car->chainLevel, 0);
  EXPECT_FALSE(board.onlySpawnChain);
  EXPECT_FALSE(board.onlySpawnDigger);

  for (int i = 0; i < 3; ++i)
    board.SpawnUpgraderReward();
  g.Frames(1);
  const std::vector<Upgrader*> bought = g.world.FindObjectsOfType<Upgrader>();
  ASSERT_EQ(bought.size(), 3u);
  for (const Upgrader* u : bought)
    EXPECT_LE(static_cast<int>(u->upgraderType), static_cast<int>(UpgraderType::roller));
}

// Relaunched with both obstacles passed and a full car, the reach lies far past the finish:
// the car starts before the line and crosses it on its way to the rest marker.
TEST(ObstacleSceneTest, ACarWhoseReachLiesPastTheFinishStillCrossesIt) {
  Level2 g;
  for (const char* key : {"Carnitrolevel", "CarwheelLevel", "CarengineLevel", "CarrollerLevel"})
    g.store.SetInt(key, 4);
  g.store.SetString("level2Wallpassed", "true");
  g.store.SetString("level2Gatepassed", "true");
  g.world.LoadSceneNow(4);
  g.Frames(2);
  g.car = g.world.FindObjectOfType<CarLevelManager>();
  const float finishZ = g.world.FindWithTag("Finish")->transform().localPosition().z;
  ASSERT_GT(g.car->minPos->transform().localPosition().z, finishZ);
  EXPECT_LT(g.CarZ(), finishZ - 1.0f);
  for (int i = 0; i < 600 && g.store.GetInt("fakeLevelNumber", 1) == 1; ++i)
    g.Frames(1);
  EXPECT_EQ(g.store.GetInt("fakeLevelNumber", 1), 2) << "the level is won";
}

// Wheels fitted before any nitro stop the reach at the wall, so the board offers only diggers;
// the car cannot move to use one. The next upgrader is a free nitro that gets it going.
TEST(ObstacleSceneTest, WheelsFittedBeforeANitroStillGetTheCarGoing) {
  Level2 g;
  g.store.SetInt("SpawnNumber", 5);
  g.world.LoadSceneNow(4);
  g.Frames(2);
  g.car = g.world.FindObjectOfType<CarLevelManager>();
  GameplayController& board = *g.world.FindObjectOfType<GameplayController>();
  g.car->SetWheelLevel(3);
  ASSERT_TRUE(board.onlySpawnDigger);
  EXPECT_EQ(board.spawnCostText->text, "Free");
  ASSERT_TRUE(board.spawnerButton->interactable);

  board.spawnerButton->Click();
  g.Frames(1);
  const std::vector<Upgrader*> bought = g.world.FindObjectsOfType<Upgrader>();
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0]->upgraderType, UpgraderType::nitro);
  EXPECT_EQ(bought[0]->level, 1);
  DragWithPointer(
      g.world, [&g](long n) { g.Frames(static_cast<int>(n)); }, bought[0]->object(),
      g.car->object());
  EXPECT_EQ(g.car->nitroLevel, 1);
  g.Frames(70);
  EXPECT_GT(g.store.GetFloat("money"), 0.0f) << "the car drives, so it earns";
}

TEST(ObstacleSceneTest, APassedWallStaysPassedOnReload) {
  Level2 g;
  g.store.SetString("level2Wallpassed", "true");
  g.world.LoadSceneNow(4);
  g.Frames(2);
  g.car = g.world.FindObjectOfType<CarLevelManager>();
  ASSERT_EQ(g.car->obstacles.size(), 1u);
  EXPECT_EQ(g.car->obstacles[0]->id, "level2Gate");
  EXPECT_EQ(g.car->obstacleIds.size(), 2u);
  EXPECT_EQ(g.world.FindObjectOfType<BallWall>(), nullptr) << "the wall under it never shows";
}

}  // namespace
}  // namespace game
