/*
 * Checks how the car turns its saved part levels into a place on the track and writes them back.
 * Tests build a level, save levels and add obstacles, run the first frame, then read the markers,
 * the car's level fields and the store. The near marker rests at the origin, z 10, plus 5 times
 * the multiplier for each car level above 1, where the car level is nitro, wheel and engine added
 * up; the far marker lies 5 beyond. An unbeaten obstacle inside that reach pulls both markers
 * back.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/board/GameplayController.h"
#include "game/obstacles/ObstacleController.h"
#include "tests/car/CarFixture.h"

namespace {

using cartest::CarFixture;
using game::ObstacleType;

class CarLevelTest : public ::testing::Test {
 protected:
  // Call it before Start(), as the first frame reads these keys. Chain and roller levels are not
  // written here, so tests that need them set those keys themselves.
  void SaveLevels(int nitro, int wheel, int engine, int digger = 0) {
    f.store.SetInt("Carnitrolevel", nitro);
    f.store.SetInt("CarwheelLevel", wheel);
    f.store.SetInt("CarengineLevel", engine);
    f.store.SetInt("CardiggerLevel", digger);
  }
  // The stop lies zPastOrigin beyond the origin in track space: 12 with the default origin gives z
  // 22. The order of calls is the order of the car's obstacle list, which matters for the board's
  // spawn flags.
  game::ObstacleController& Obstacle(const std::string& id, ObstacleType type, int level,
                                     float zPastOrigin) {
    // Filled while hidden, as a scene is: the creation hook reads the fields.
    eng::SceneObject& o = f.Child(*f.track, "Obstacle_" + id, false);
    eng::SceneObject& stop = f.Child(o, "Stop");
    stop.transform().SetLocalPosition({0.0f, 0.0f, f.options.origin.z + zPastOrigin});
    auto& rec = o.AddComponent<game::ObstacleController>();
    rec.level = level;
    rec.obstacleType = type;
    rec.id = id;
    rec.obstaclePos = &stop;
    // Listed before it is activated, so that a passed obstacle can be taken out again by its
    // creation hook.
    f.clm->obstacles.emplace_back(&rec);
    o.SetActive(true);
    return rec;
  }
  // The board is hidden so that only the reach computation touches it.
  game::GameplayController& HiddenBoard() {
    eng::SceneObject& o = f.world.CreateObject("Board");
    o.SetActive(false);
    return o.AddComponent<game::GameplayController>();
  }

  CarFixture f;
};

// Levels 2, 3 and 1 give car level 6, five above the lowest: 5 times 5 is 25 past the origin, and
// a multiplier of 2 doubles it to 50.
TEST_F(CarLevelTest, ReachFollowsCarLevel) {
  struct Case {
    int nitro, wheel, engine;
    float zMultiplier;
    int carLevel;
    float minPastOrigin;
  };
  for (const Case c : {Case{0, 1, 0, 0.0f, 1, 0.0f}, Case{2, 3, 1, 1.0f, 6, 25.0f},
                       Case{2, 3, 1, 2.0f, 6, 50.0f}}) {
    // Each case needs its own fixture, since the saved levels are restored in the first frame; the
    // member f is left unbuilt.
    CarFixture g;
    g.Build();
    g.clm->positionerZMultiplier = c.zMultiplier;
    g.store.SetInt("Carnitrolevel", c.nitro);
    g.store.SetInt("CarwheelLevel", c.wheel);
    g.store.SetInt("CarengineLevel", c.engine);
    g.Start();
    EXPECT_EQ(g.clm->carLevel, c.carLevel);
    EXPECT_FLOAT_EQ(g.MinZ(), 10.0f + c.minPastOrigin);
    EXPECT_FLOAT_EQ(g.MaxZ(), 15.0f + c.minPastOrigin);
    EXPECT_FLOAT_EQ(g.CarZ(), g.MinZ()) << "the car starts at its rest marker";
    EXPECT_EQ(g.store.GetInt("Carlock"), 1);
  }
}

TEST_F(CarLevelTest, FirstFrameRestoresAndResavesLevels) {
  f.Build();
  SaveLevels(1, 2, 1, 2);
  f.store.SetInt("CarchainLevel", 2);
  f.store.SetInt("CarrollerLevel", 1);
  f.Start();
  EXPECT_EQ(f.clm->nitroLevel, 1);
  EXPECT_EQ(f.clm->chainLevel, 2);
  EXPECT_EQ(f.clm->rollerLevel, 1);
  EXPECT_TRUE(f.clm->diggers2[2]->activeSelf());
  EXPECT_FALSE(f.clm->diggers2[0]->activeSelf());
  EXPECT_TRUE(f.wheelScripts[1]->wheels[2]->activeSelf());
  EXPECT_TRUE(f.wheelScripts[1]->chains[2]->activeSelf());
  EXPECT_TRUE(f.fakeRope->activeSelf());
  EXPECT_EQ(f.clm->wheelLevelText->text, "lv.2");
  EXPECT_EQ(f.clm->engineLevelText->text, "lv.1");
  EXPECT_EQ(f.cps->carMoveState, game::CarMoveState::goMin);
  EXPECT_EQ(f.cps->nitro.get(), f.clm->nitros[1]->GetComponent<game::NitroController>());
  EXPECT_TRUE(f.cps->wheelParticles[0]->object().activeSelf());
}

// With an empty model list the setter leaves the level at 0 and writes no key.
TEST_F(CarLevelTest, CarWithoutRollerOrDiggerLooksIgnoresThoseSetters) {
  f.options.rollerModels = 0;
  f.options.diggerModels = 0;
  f.Build();
  f.Start();
  f.clm->SetRollerLevel(2);
  f.clm->SetDiggerlevel(2);
  EXPECT_EQ(f.clm->rollerLevel, 0);
  EXPECT_EQ(f.clm->diggerLevel, 0);
  EXPECT_FALSE(f.store.HasKey("CarrollerLevel"));
  EXPECT_FALSE(f.store.HasKey("CardiggerLevel"));
}

// Without the wall the reach would be 35 to 40. The stop at 10 + 12 = 22 becomes the far marker,
// and the near one goes 2 before it, to 20. The car's digger level 1 is below the wall's 2, so the
// board is told to spawn diggers.
TEST_F(CarLevelTest, UnbeatenObstacleClampsReachAndSetsSpawnFlag) {
  f.Build();
  SaveLevels(2, 3, 1, 1);
  Obstacle("wall", ObstacleType::digger, 2, 12.0f);
  auto& board = HiddenBoard();
  f.Start();
  f.clm->controller = &board;
  // The board was attached after the first frame, so the reach has to be computed again for its
  // flags to be set.
  f.clm->SetMinMax();
  EXPECT_FLOAT_EQ(f.MaxZ(), 22.0f);
  EXPECT_FLOAT_EQ(f.MinZ(), 20.0f);
  EXPECT_TRUE(board.onlySpawnDigger);
  EXPECT_FALSE(board.onlySpawnChain);

  f.clm->SetDiggerlevel(2);  // a tool level equal to the obstacle's beats it
  EXPECT_FLOAT_EQ(f.MaxZ(), 40.0f);
  EXPECT_FLOAT_EQ(f.MinZ(), 35.0f);
  EXPECT_FALSE(board.onlySpawnDigger);
}

// The stops are at 18, 24 and 70. The last is past the reach of 40 and plays no part; 18 is the
// nearest, so the markers go to 18 and 16. Once the chain obstacle is beaten, the digger one at 24
// takes over as the limit.
TEST_F(CarLevelTest, NearestUnbeatenObstacleWinsAndFirstListedSetsFlags) {
  f.Build();
  SaveLevels(2, 3, 1, 0);
  Obstacle("near", ObstacleType::chain, 1, 8.0f);
  Obstacle("far", ObstacleType::digger, 1, 14.0f);
  Obstacle("beyond", ObstacleType::digger, 1, 60.0f);
  auto& board = HiddenBoard();
  f.Start();
  f.clm->controller = &board;
  f.clm->SetMinMax();
  EXPECT_FLOAT_EQ(f.MaxZ(), 18.0f);
  EXPECT_FLOAT_EQ(f.MinZ(), 16.0f);
  EXPECT_TRUE(board.onlySpawnChain);
  EXPECT_FALSE(board.onlySpawnDigger);

  f.clm->SetChainlevel(1);
  EXPECT_FLOAT_EQ(f.MaxZ(), 24.0f);
  EXPECT_FALSE(board.onlySpawnChain) << "the first listed obstacle sets the flags last";
  EXPECT_FALSE(board.onlySpawnDigger);
}

TEST_F(CarLevelTest, PassedObstacleDropsOutAtCreation) {
  f.Build();
  SaveLevels(2, 3, 1, 0);
  // The key is the obstacle's id followed by passed. It has to be saved before Obstacle()
  // activates the object, whose creation hook reads it.
  f.store.SetString("wallpassed", "true");
  auto& rec = Obstacle("wall", ObstacleType::digger, 2, 12.0f);
  f.Start();
  EXPECT_TRUE(f.clm->obstacles.empty());
  EXPECT_FALSE(rec.object().activeSelf());
  // The id stays listed after the obstacle is gone, so reaching the finish can still reset its
  // key.
  EXPECT_EQ(f.clm->obstacleIds, eng::List<std::string>{"wall"});
  EXPECT_FLOAT_EQ(f.MaxZ(), 40.0f);
}

TEST_F(CarLevelTest, FinishWithoutGameManagerResetsOnlyObstacleKeys) {
  f.Build();
  SaveLevels(2, 3, 1, 1);
  f.store.SetString("wallpassed", "true");
  Obstacle("wall", ObstacleType::digger, 2, 12.0f);
  Obstacle("gate", ObstacleType::chain, 1, 30.0f);
  f.Start();
  auto& trigger = f.finish->AddComponent<eng::BoxCollider>();
  // The gate was not passed, yet its key is written as false too.
  f.clm->OnTriggerEntry(trigger);
  EXPECT_EQ(f.store.GetString("wallpassed"), "false");
  EXPECT_EQ(f.store.GetString("gatepassed"), "false");
  EXPECT_EQ(f.store.GetInt("Carnitrolevel"), 2) << "no success is recorded without a GameManager";
  EXPECT_EQ(f.store.GetInt("CarwheelLevel"), 3);
}

// A scene whose part list is too short ends that restore alone: logged, no crash, the rest of
// the start goes on.
TEST_F(CarLevelTest, ShortPartListEndsOnlyThatRestore) {
  // The saved wheel level 4 would need index 4 in a list of three.
  f.options.wheelModels = 3;  // levels 0..2
  f.Build();
  SaveLevels(1, 4, 0, 0);
  f.store.SetInt("CarengineLevel", 1);
  eng::LogCapture log;
  f.Start();
  EXPECT_TRUE(log.Contains("SetWheelLevel")) << ::testing::PrintToString(log.Lines());
  EXPECT_EQ(f.store.GetInt("CarwheelLevel"), 4) << "the saved value is left as it was";
  EXPECT_EQ(f.clm->wheelLevel, 1) << "the failing step comes before the level is kept";
  EXPECT_EQ(f.clm->engineLevel, 1) << "later restores still run";
  EXPECT_EQ(f.store.GetInt("Carlock"), 1);
  EXPECT_FLOAT_EQ(f.CarZ(), f.MinZ());
  // 70 frames are about 1.17 seconds, long enough for a first payment.
  f.Frames(70);
  EXPECT_GT(f.Money(), 0.0f) << "the income timer was scheduled";

  f.clm->SetWheelLevel(2);  // a valid upgrade afterwards works
  EXPECT_EQ(f.store.GetInt("CarwheelLevel"), 2);
  EXPECT_TRUE(f.wheelScripts[0]->wheels[2]->activeSelf());
}

// A tampered or stale save cannot leave the car without models, past the finish, idle.
TEST_F(CarLevelTest, SavedLevelsOutsideWhatUpgradersReachAreClampedAndLogged) {
  f.options.nitroModels = 5;
  f.options.engineModels = 5;
  f.options.rollerModels = 5;
  f.options.diggerModels = 3;
  f.options.chainModels = 3;
  f.Build();
  struct Case {
    const char* key;
    int saved;
    int restored;
    int game::CarLevelManager::*level;
  };
  // Five models cap nitro at 4 and three cap the digger at 2. Negative values go up to 0, except
  // for the wheel, whose lowest level is 1. Engine 3 is in range and stays, so it logs nothing.
  const Case cases[] = {
      {"Carnitrolevel", 9, 4, &game::CarLevelManager::nitroLevel},
      {"CarwheelLevel", -3, 1, &game::CarLevelManager::wheelLevel},
      {"CarengineLevel", 3, 3, &game::CarLevelManager::engineLevel},
      {"CarrollerLevel", -1, 0, &game::CarLevelManager::rollerLevel},
      {"CardiggerLevel", 5, 2, &game::CarLevelManager::diggerLevel},
      {"CarchainLevel", -2, 0, &game::CarLevelManager::chainLevel},
  };
  for (const Case& c : cases)
    f.store.SetInt(c.key, c.saved);
  eng::LogCapture log;
  f.Start();
  for (const Case& c : cases) {
    EXPECT_EQ(f.clm->*c.level, c.restored) << c.key;
    EXPECT_EQ(f.store.GetInt(c.key), c.restored) << c.key;
    EXPECT_EQ(log.Count(c.key), c.saved == c.restored ? 0u : 1u)
        << c.key << ::testing::PrintToString(log.Lines());
  }
  EXPECT_TRUE(f.clm->nitros[4]->activeSelf());
  EXPECT_EQ(f.cps->carMoveState, game::CarMoveState::goMin);
  // Levels 4, 1 and 3 make car level 8, so the car rests at 45, well before the finish at 100.
  EXPECT_LT(f.CarZ(), f.options.finishZ);
  f.Frames(70);
  EXPECT_GT(f.Money(), 0.0f) << "the car drives, so it earns";
}

TEST_F(CarLevelTest, AReachPastTheFinishStartsTheCarJustBeforeItSoItDrivesOverIt) {
  f.options.finishZ = 30.0f;
  f.Build();
  f.finish->AddComponent<eng::BoxCollider>();  // 1 unit deep: its near face at 29.5
  f.car->AddComponent<eng::BoxCollider>().size = {1.0f, 1.0f, 3.0f};  // the front 1.5 ahead
  f.clm->positionerZMultiplier = 1.0f;
  SaveLevels(3, 3, 2);  // carLevel 8: rests at 45
  f.Start();
  ASSERT_FLOAT_EQ(f.MinZ(), 45.0f);
  // The front has to lie between 27.5 and 29.5, so the car's own z is between 26 and 28, short of
  // the 45 its levels would give.
  const float front = f.CarZ() + 1.5f;
  EXPECT_LT(front, 29.5f);
  EXPECT_GT(front, 27.5f) << "a little before the finish, not back at the start";

  // Ten seconds, enough to cover the 17 to 19 units left to the rest marker.
  f.Frames(600);
  EXPECT_FLOAT_EQ(f.CarZ(), f.MinZ()) << "it drove over the finish to its rest marker";
}

}  // namespace
