#include <gtest/gtest.h>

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
  EXPECT_LT(r->fields["amount"].get<int64_t>(), -9000000000000000000);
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
