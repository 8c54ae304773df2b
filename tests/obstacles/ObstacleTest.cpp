/*
 * Checks what passing an obstacle does to the car, the saved state and the upgrade board. The
 * first test calls Destroy on a record; the others go through DiggerChainReseter, whose
 * OnTriggerEntry clears the digger and chain levels and passes its record. One group uses the car
 * scene, the other a loaded board, where the effects on upgraders, spawn rules and the price text
 * can be seen.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/obstacles/DiggerChainReseter.h"
#include "tests/board/BoardFixture.h"
#include "tests/obstacles/ObstacleFixture.h"

namespace {

using game::ObstacleType;
using obstacletest::ObstacleFixture;

TEST(ObstacleTest, DestroyPassesTheRecordAndFreesTheReach) {
  ObstacleFixture f;
  f.Build();
  f.clm->positionerZMultiplier = 1.0f;
  f.store.SetInt("Carnitrolevel", 3);  // carLevel 4: reach 25 + 5 = 30 on the track
  auto& nearRec = f.Record("near", ObstacleType::digger, 1, 16.0f);
  f.Record("far", ObstacleType::chain, 1, 22.0f);
  f.Start();
  ASSERT_FLOAT_EQ(f.MaxZ(), 16.0f);

  // The second call repeats the first on a record already passed: far must stay listed and the
  // reach must not move on beyond 22.
  for (int call = 0; call < 2; ++call) {
    nearRec.Destroy();
    EXPECT_EQ(f.store.GetString("nearpassed"), "true");
    ASSERT_EQ(f.clm->obstacles.size(), 1u);
    EXPECT_EQ(f.clm->obstacles[0]->id, "far");
    EXPECT_FLOAT_EQ(f.MaxZ(), 22.0f) << "the reach runs on to the next blocking obstacle";
    EXPECT_FLOAT_EQ(f.MinZ(), 20.0f);
    EXPECT_FALSE(nearRec.object().activeSelf());
  }
  // The stop marker left the record at creation, so it stays where the reach can read it.
  EXPECT_EQ(nearRec.obstaclePos->parent(), f.track);
}

// Sets up a car with digger 2 and chain 1, a digger record of level 2 and a reset trigger tied to
// it. The levels go into the store before f.Start(), so that the car comes up with them and each
// test begins with tools to lose.
class ResetTriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Build();
    f.store.SetInt("CardiggerLevel", 2);
    f.store.SetInt("CarchainLevel", 1);
    record = &f.Record("wall", ObstacleType::digger, 2, 40.0f);
    eng::SceneObject& o = f.Child(*f.track, "Reset");
    trigger = &o.AddComponent<eng::BoxCollider>();
    trigger->isTrigger = true;
    reseter = &o.AddComponent<game::DiggerChainReseter>();
    reseter->obs = record;
    carBox = &f.car->AddComponent<eng::BoxCollider>();
    f.Start();
  }
  eng::Collider& Visitor(const std::string& tag) {
    eng::SceneObject& o = f.world.CreateObject("Visitor");
    o.SetTag(tag);
    return o.AddComponent<eng::BoxCollider>();
  }

  ObstacleFixture f;
  game::ObstacleController* record = nullptr;
  eng::BoxCollider* trigger = nullptr;
  eng::BoxCollider* carBox = nullptr;
  game::DiggerChainReseter* reseter = nullptr;
};

TEST_F(ResetTriggerTest, PlayerEntryClearsToolsAndPassesOnce) {
  ASSERT_EQ(f.clm->diggerLevel, 2);
  // Both the car's levels and their saved values go to 0, so a reload does not bring the tools
  // back; turning the trigger off keeps it to one pass.
  reseter->OnTriggerEntry(*carBox);
  EXPECT_FALSE(trigger->enabled());
  EXPECT_EQ(f.clm->diggerLevel, 0);
  EXPECT_EQ(f.clm->chainLevel, 0);
  EXPECT_EQ(f.store.GetInt("CardiggerLevel"), 0);
  EXPECT_EQ(f.store.GetInt("CarchainLevel"), 0);
  EXPECT_EQ(f.store.GetString("wallpassed"), "true");
  EXPECT_TRUE(f.clm->obstacles.empty());
}

TEST_F(ResetTriggerTest, OtherTagsAndAMissingRecordLeaveItArmed) {
  reseter->OnTriggerEntry(Visitor("digger"));
  EXPECT_TRUE(trigger->enabled());
  // Without a record the car's own entry is ignored as well, before any level is cleared: the
  // digger stays at 2.
  reseter->obs = nullptr;
  reseter->OnTriggerEntry(*carBox);
  EXPECT_TRUE(trigger->enabled());
  EXPECT_EQ(f.clm->diggerLevel, 2);
  EXPECT_EQ(f.store.GetString("wallpassed", "false"), "false");
}

// An obstacle record on the board fixture's track, its stop marker `stopZ` past the car's rest
// marker, with its reset trigger.
game::DiggerChainReseter& ResetTriggerOnBoard(game::testing::BoardFixture& b, const std::string& id,
                                              ObstacleType type, int level, float stopZ) {
  auto& record =
      obstacletest::AddRecord(b.world, *b.car().object().parent(), b.car(), id, type, level, stopZ);
  eng::SceneObject& o = b.world.CreateObject("Reset_" + id);
  o.AddComponent<eng::BoxCollider>().isTrigger = true;
  auto& reseter = o.AddComponent<game::DiggerChainReseter>();
  reseter.obs = &record;
  // The trigger reacts to this tag, so the board's car is given it here for its collider to count
  // as the player.
  b.car().object().SetTag("Player");
  return reseter;
}

TEST(ResetTriggerBoardTest, RemovesEveryActiveDiggerAndChainUpgrader) {
  game::testing::BoardFixture b;
  b.Load();
  using game::UpgraderType;
  b.Put(0, UpgraderType::digger, 1);
  b.Put(1, UpgraderType::chain, 2);
  b.Put(2, UpgraderType::wheel, 1);
  // Same kind as the one on dock 0, but inactive: it must survive and keep its dock occupied.
  game::Upgrader& hidden = b.Put(3, UpgraderType::digger, 2);
  hidden.object().SetActive(false);

  auto& reseter = ResetTriggerOnBoard(b, "gate", ObstacleType::digger, 0, 0.0f);
  reseter.OnTriggerEntry(*b.car().object().GetComponent<eng::BoxCollider>());
  b.Frames(1);
  EXPECT_TRUE(b.dock(0).isEmpty);
  EXPECT_TRUE(b.dock(1).isEmpty);
  EXPECT_EQ(b.on(0), nullptr);
  EXPECT_EQ(b.on(1), nullptr);
  ASSERT_NE(b.on(2), nullptr);
  EXPECT_EQ(b.on(2)->upgraderType, UpgraderType::wheel);
  EXPECT_FALSE(b.dock(3).isEmpty) << "a hidden upgrader is left alone";
  EXPECT_FALSE(hidden.destroyed());
}

// Passing the last obstacle takes the chain back to 0 while the gate is still listed; once it
// is gone nothing blocks, so the board must offer car parts again.
TEST(ResetTriggerBoardTest, AfterTheLastObstacleTheBoardPlacesCarPartsAgain) {
  game::testing::BoardFixture b;
  Write(b.store, game::saved::spawnNumber, 5);
  Write(b.store, game::saved::nitroLevel, "Car", 1);
  b.Load();
  auto& reseter = ResetTriggerOnBoard(b, "gate", ObstacleType::chain, 1, 3.0f);
  // Chain 1 meets the gate's level 1, so nothing demands a chain before the reset.
  b.car().SetChainlevel(1);
  ASSERT_FALSE(b.board().onlySpawnChain);

  reseter.OnTriggerEntry(*b.car().object().GetComponent<eng::BoxCollider>());
  ASSERT_TRUE(b.car().obstacles.empty());
  EXPECT_FALSE(b.board().onlySpawnChain);
  EXPECT_FALSE(b.board().onlySpawnDigger);
  for (int i = 0; i < 3; ++i)
    b.board().SpawnUpgraderReward();
  b.Frames(1);
  // Checked first, since the loop below would pass on an empty board. That loop relies on the enum
  // order, in which the car parts run up to roller.
  ASSERT_EQ(b.upgraders().size(), 3u);
  for (game::Upgrader* u : b.upgraders())
    EXPECT_LE(static_cast<int>(u->upgraderType), static_cast<int>(game::UpgraderType::roller));
}

TEST(ResetTriggerBoardTest, TheSlotsItFreesAreForSaleAtOnce) {
  game::testing::BoardFixture b;
  Write(b.store, game::saved::spawnNumber, 5);
  Write(b.store, game::saved::nitroLevel, "Car", 1);
  b.SetMoney(5000.0f);
  b.Load();
  // Every dock gets taken, and only this digger is of a kind the reset removes, so exactly one
  // slot opens.
  b.Put(0, game::UpgraderType::digger, 1);
  for (int i = 1; i < game::testing::BoardFixture::kDocks; ++i)
    b.Put(i, game::UpgraderType::wheel, 2);
  b.board().CheckSpawnable();
  ASSERT_EQ(b.board().spawnCostText->text, "FULL");

  auto& reseter = ResetTriggerOnBoard(b, "wall", ObstacleType::digger, 1, 0.0f);
  reseter.OnTriggerEntry(*b.car().object().GetComponent<eng::BoxCollider>());
  // No frame and no further CheckSpawnable() call come before these checks, so the entry itself
  // must refresh the price; 5000 covers 1226, hence the active button.
  EXPECT_EQ(b.board().spawnCostText->text, "1226 $");
  EXPECT_TRUE(b.board().spawnerButton->interactable);
}

}  // namespace
