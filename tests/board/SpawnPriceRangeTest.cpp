#include <gtest/gtest.h>

#include "game/flow/SavedState.h"
#include "tests/board/BoardFixture.h"

namespace game::testing {
namespace {

// At the highest spawn count the curve runs near 5e18: it must neither wrap nor go negative.
TEST(BoardPrice, AtTheHighestSpawnCountThePriceIsTheCurveOrTheCapAndShownInFull) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, kCounterMax);
  Write(f.store, saved::nitroLevel, "Car", 1);  // no free starter nitro is due
  f.Load();
  EXPECT_EQ(f.board().SpawnPrice(kCounterMax), 1.0e14f);
  EXPECT_EQ(f.board().spawnCost, 1.0e14f);
  EXPECT_EQ(f.board().spawnCostText->text, "100000000000000 $");

  BoardFixture uncapped;
  uncapped.remote().LoadJson({{"max_cost_value", 1.0e30}}, "test");
  uncapped.Load();
  const double n = kCounterMax;
  EXPECT_FLOAT_EQ(uncapped.board().SpawnPrice(kCounterMax),
                  static_cast<float>(1.0 + 215.0 * n + 10.0 * n * (n + 1.0) / 2.0));
}

}  // namespace
}  // namespace game::testing
