#include <gtest/gtest.h>

#include "tests/board/BoardFixture.h"

namespace game {
namespace {

using testing::BoardFixture;

// Buying, merging and fitting for a long session leaves the world no bigger than it was once
// the board's pool holds the upgraders the first cycles gave back.
TEST(UpgraderLifetime, TwoHundredMergeAndFitCyclesLeaveTheObjectCountFlat) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 5);
  f.Load();
  f.Frames(2);
  const auto cycles = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      Upgrader& a = f.Put(0, UpgraderType::nitro, 1);
      Upgrader& b = f.Put(1, UpgraderType::nitro, 1);
      f.Drag(a.object(), b.object());
      ASSERT_EQ(b.level, 2) << "cycle " << i;
      f.car().SetNitroLevel(0);
      f.Drag(b.object(), f.carObject());
      ASSERT_EQ(f.car().nitroLevel, 2) << "cycle " << i;
    }
    // Long enough for the last retired upgraders to go.
    f.Frames(static_cast<long>(Upgrader::kRetiredSeconds * 60.0f) + 10);
  };
  cycles(0, 20);
  const size_t before = f.world.objects().size();
  cycles(20, 200);
  EXPECT_LE(f.world.objects().size(), before + 4);
  EXPECT_TRUE(f.upgraders().empty());
}

}  // namespace
}  // namespace game
