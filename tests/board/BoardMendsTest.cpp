#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "tests/board/BoardFixture.h"

namespace game::testing {
namespace {

TEST(BoardMends, RestartLeavesNoIncomePaymentForTheWipedStore) {
  BoardFixture f;
  f.Load();
  f.car().SetNitroLevel(1);  // the car can drive, so the timer pays
  ASSERT_TRUE(f.car().IsInvoking("GetMoneyTimer"));
  f.board().Restart();
  EXPECT_FALSE(f.car().IsInvoking("GetMoneyTimer"));
  EXPECT_TRUE(f.store.Entries().empty());
}

TEST(BoardMends, HugePricesReportClampedTransactionsInsteadOfUndefinedCasts) {
  BoardFixture f;
  f.remote().SetValue("costs", "1e30");
  f.remote().SetValue("max_cost_value", 3e38);
  f.Load();
  ASSERT_FLOAT_EQ(f.board().spawnCost, 1e30f);
  f.board().SpawnUpgrader();
  const TelemetryRecord* r = f.Last("transaction");
  ASSERT_NE(r, nullptr);
  EXPECT_LT(r->Field("amount").get<int64_t>(), -9000000000000000000);
}

TEST(BoardMends, AFailingEquipStillReleasesTheDragLock) {
  eng::LogCapture log;
  BoardFixture f;
  f.Load();
  f.board().SpawnUpgrader();
  f.Frames(1);
  ASSERT_NE(f.on(2), nullptr);
  f.car().nitros.clear();  // broken scene content: the car has no nitro models
  f.Drag(f.dockObject(2), f.carObject());
  f.Frames(30);
  EXPECT_EQ(f.board().draggingObj.get(), nullptr);
  EXPECT_TRUE(log.Contains("Equip"));
}

// The only upgraders of kind `type` on the board.
std::vector<Upgrader*> OfKind(BoardFixture& f, UpgraderType type) {
  std::vector<Upgrader*> out;
  for (Upgrader* u : f.upgraders())
    if (u->upgraderType == type) out.push_back(u);
  return out;
}

// Level 2 starts with nitro 0; money spent on the income leaves far less than the price, and
// with nitro 0 nothing is ever earned. A starter nitro is then free.
TEST(BoardMends, WithoutANitroAnywhereTheNextUpgraderIsAFreeNitro) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 4);
  f.SetMoney(55.0f);
  f.Load();
  f.Put(0, UpgraderType::wheel, 2);
  f.Put(1, UpgraderType::engine, 1);
  f.income().SetIncome();
  ASSERT_EQ(f.money(), 25.0f);
  GameplayController& b = f.board();
  EXPECT_EQ(b.spawnCostText->text, "Free");
  EXPECT_TRUE(b.spawnerButton->interactable);

  b.spawnerButton->Click();
  f.Frames(1);
  const std::vector<Upgrader*> nitros = OfKind(f, UpgraderType::nitro);
  ASSERT_EQ(nitros.size(), 1u);
  EXPECT_EQ(nitros[0]->level, 1);
  EXPECT_EQ(f.money(), 25.0f);
  EXPECT_EQ(f.spawnNumber(), 5);
  EXPECT_EQ(b.spawnCostText->text, "1226 $") << "a nitro waits on the board: the curve goes on";

  f.Drag(*nitros[0]->targetDock, f.carObject());
  f.Frames(30);
  EXPECT_EQ(f.car().nitroLevel, 1);
  EXPECT_EQ(b.spawnCostText->text, "1226 $");
  f.Frames(70);
  EXPECT_GT(f.money(), 25.0f) << "the car drives, so it earns";
}

// Wheels fitted first stop the reach at the digger wall, so the board places only diggers; the
// starter nitro is placed anyway, at a random slot and as the last free slot's twin alike.
TEST(BoardMends, TheStarterNitroBeatsTheToolFlagsAndTheTwin) {
  for (const bool twin : {false, true}) {
    BoardFixture f;
    Write(f.store, saved::spawnNumber, 4);
    Write(f.store, saved::upgraderSpawnLevel, 2);
    f.Load();
    f.car().SetWheelLevel(3);
    f.board().onlySpawnDigger = true;
    for (int i = 0; i < (twin ? BoardFixture::kDocks - 1 : 1); ++i)
      f.Put(i, UpgraderType::wheel, 2);
    f.board().SpawnUpgrader();
    f.Frames(1);
    const std::vector<Upgrader*> nitros = OfKind(f, UpgraderType::nitro);
    ASSERT_EQ(nitros.size(), 1u) << twin;
    EXPECT_EQ(nitros[0]->level, 1) << twin;
    if (twin) {
      EXPECT_EQ(nitros[0], f.on(BoardFixture::kDocks - 1));
    }
    EXPECT_TRUE(OfKind(f, UpgraderType::digger).empty()) << twin;

    f.board().SpawnUpgraderReward();  // the flag applies again once a nitro waits
    f.Frames(1);
    EXPECT_EQ(OfKind(f, UpgraderType::digger).size(), twin ? 0u : 1u) << twin;
  }
}

// The offer ends as soon as a nitro exists, however it came: fitted by a question mark, or a
// restored upgrader that chose to be one.
TEST(BoardMends, TheFreeStarterEndsWhenANitroTurnsUp) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 4);
  f.Load();
  ASSERT_EQ(f.board().spawnCostText->text, "Free");
  f.car().SetNitroLevel(1);
  EXPECT_EQ(f.board().spawnCostText->text, "961 $");

  BoardFixture g;
  Write(g.store, saved::spawnNumber, 4);
  for (auto key : {saved::wheelLevel, saved::engineLevel, saved::rollerLevel})
    Write(g.store, key, "Car", 4);  // a kind chosen at random can only be a nitro
  Write(g.store, saved::dockLevel, "dock1", 1);
  Write(g.store, saved::dockType, "dock1type", "");
  g.Load();
  ASSERT_NE(g.on(1), nullptr);
  ASSERT_EQ(g.on(1)->upgraderType, UpgraderType::nitro);
  EXPECT_EQ(g.board().spawnCostText->text, "961 $");
}

// Tools keep their kind across a relaunch: a saved digger comes back a digger, not a random part.
TEST(BoardMends, DiggerAndChainUpgradersRoundTripThroughTheSave) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 5);
  f.Load();
  f.Put(0, UpgraderType::digger, 2);
  f.Put(1, UpgraderType::chain, 1);
  f.Put(2, UpgraderType::wheel, 3);
  f.board().SaveDocks();
  EXPECT_EQ(Read(f.store, saved::dockType, "dock0type"), "digger");
  EXPECT_EQ(Read(f.store, saved::dockType, "dock1type"), "chain");
  EXPECT_EQ(Read(f.store, saved::dockType, "dock2type"), "wheel");

  f.Load(1);
  struct Case {
    int dock;
    UpgraderType type;
    int level;
  };
  for (const Case c : {Case{0, UpgraderType::digger, 2}, Case{1, UpgraderType::chain, 1},
                       Case{2, UpgraderType::wheel, 3}}) {
    const Upgrader* u = f.on(c.dock);
    ASSERT_NE(u, nullptr) << c.dock;
    EXPECT_EQ(u->upgraderType, c.type) << c.dock;
    EXPECT_EQ(u->level, c.level) << c.dock;
    EXPECT_EQ(u->typeString, UpgraderTypeName(c.type)) << c.dock;
  }
}

}  // namespace
}  // namespace game::testing
