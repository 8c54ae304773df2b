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

}  // namespace
}  // namespace game::testing
