#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/board/BoardFixture.h"

namespace game {
namespace {

using testing::BoardFixture;

// Merged up to the top level and fitted, an upgrader goes back to the board's pool and the next
// buy hands it out as a new one: the first level, its label and badge as the template shows
// them, a kind drawn again, on the dock it was bought for and not held.
TEST(UpgraderPool, AFittedTopLevelUpgraderComesBackAsANewOne) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 5);
  f.Load();
  f.Frames(2);
  const int top = MaxLevel(UpgraderType::nitro);
  Upgrader& a = f.Put(0, UpgraderType::nitro, top - 1);
  Upgrader& b = f.Put(1, UpgraderType::nitro, top - 1);
  f.Drag(a.object(), b.object());
  ASSERT_EQ(b.levelText->text, "MAX");
  f.Drag(b.object(), f.carObject());
  ASSERT_EQ(f.car().nitroLevel, top);
  f.Frames(static_cast<long>(Upgrader::kRetiredSeconds * 60.0f) + 10);
  ASSERT_TRUE(f.upgraders().empty());

  eng::SceneObject& reused = b.object();
  f.SetMoney(1e9f);
  f.board().SpawnUpgrader();
  f.Frames(2);
  ASSERT_EQ(f.upgraders().size(), 1u);
  Upgrader& u = *f.upgraders().front();
  ASSERT_EQ(&u.object(), &reused) << "the last one given back is the first handed out";
  const Upgrader& fresh = *f.board().upgraderTemplate->GetComponent<Upgrader>();
  EXPECT_EQ(u.level, fresh.level);
  EXPECT_NE(u.upgraderType, UpgraderType::none);
  EXPECT_EQ(u.levelText->text, std::to_string(u.level));
  EXPECT_EQ(u.levelText->color, fresh.levelText->color);
  const auto* badge = u.levelText->object().GetComponentInParent<eng::Image>();
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->enabled());
  EXPECT_EQ(badge->sprite, "badge");
  EXPECT_EQ(u.moveState, MoveState::idle);
  EXPECT_EQ(u.upgraderToUpgrade(), nullptr);
  ASSERT_NE(u.targetDock.get(), nullptr);
  EXPECT_EQ(u.object().parent(), u.targetDock.get());
  EXPECT_EQ(f.board().BoardFault(), "");
}

}  // namespace
}  // namespace game
