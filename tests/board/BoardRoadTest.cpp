#include <gtest/gtest.h>

#include <map>

#include "tests/board/BoardFixture.h"

namespace game::testing {
namespace {

// One tap on the track between the board and the car, where no collider swallows it.
void Tap(BoardFixture& f) {
  eng::Input& input = *f.world.GetSystem<eng::Input>();
  const glm::vec2 at = glm::vec2(eng::Camera::Main(f.world)->WorldToScreenPoint({0, 0, 6.5f}));
  input.FeedPointer(0, at, true);
  f.Frames(1);
  input.FeedPointer(0, at, false);
  f.Frames(1);
}

std::pair<Upgrader*, Upgrader*> MergePair(BoardFixture& f) {
  const auto all = f.upgraders();
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      if (all[i]->upgraderType == all[j]->upgraderType && all[i]->level == all[j]->level &&
          all[i]->level < MaxLevel(all[i]->upgraderType))
        return {all[i], all[j]};
  return {nullptr, nullptr};
}

IntSuffixKey KeyOfPart(UpgraderType t) {
  switch (t) {
    case UpgraderType::wheel:
      return saved::wheelLevel;
    case UpgraderType::nitro:
      return saved::nitroLevel;
    case UpgraderType::engine:
      return saved::engineLevel;
    default:
      return saved::rollerLevel;
  }
}

int PartLevel(const CarLevelManager& car, UpgraderType t) {
  switch (t) {
    case UpgraderType::wheel:
      return car.wheelLevel;
    case UpgraderType::nitro:
      return car.nitroLevel;
    case UpgraderType::engine:
      return car.engineLevel;
    case UpgraderType::roller:
      return car.rollerLevel;
    default:
      return -1;
  }
}

// The road of one upgrade on a fresh store: buy, fit, earn, buy until two match, merge,
// fit the result, and find the board again in the next level scene.
TEST(BoardRoad, FromTheFreeUpgraderToAMergedPartOnTheCar) {
  BoardFixture f;
  f.Load();
  GameplayController& board = f.board();
  ASSERT_EQ(board.spawnCostText->text, "Free");
  board.spawnerButton->Click();
  f.Frames(1);
  Upgrader* nitro = f.on(2);
  ASSERT_NE(nitro, nullptr);
  f.Drag(nitro->object(), f.carObject());
  EXPECT_EQ(f.car().nitroLevel, 1);
  EXPECT_FALSE(nitro->object().activeSelf());

  // Taps and the income timer pay until the next upgrader is affordable.
  while (f.money() < 226.0f) {
    Tap(f);
    f.Frames(10);
  }
  EXPECT_TRUE(board.spawnerButton->interactable);

  float spent = 0.0f;
  int bought = 1;
  while (!MergePair(f).first) {
    while (!board.spawnerButton->interactable)
      f.Frames(30);
    spent += board.spawnCost;
    board.spawnerButton->Click();
    ++bought;
    f.Frames(1);
    ASSERT_LE(bought, 1 + BoardFixture::kDocks);
  }
  EXPECT_EQ(f.spawnNumber(), bought);
  EXPECT_FLOAT_EQ(Read(f.store, saved::totalSpend), spent);

  auto [dragged, partner] = MergePair(f);
  const UpgraderType kind = partner->upgraderType;
  f.Drag(dragged->object(), partner->object(), 20);
  f.Frames(60);
  ASSERT_EQ(partner->level, 2);
  ASSERT_LT(PartLevel(f.car(), kind), 2);
  f.Drag(partner->object(), f.carObject());
  EXPECT_EQ(PartLevel(f.car(), kind), 2);
  EXPECT_EQ(Read(f.store, KeyOfPart(kind), "Car"), 2);

  const std::string k = UpgraderTypeName(kind);
  const std::string equipKey = EquipEventKey(kind);
  EXPECT_EQ(f.UpgradeEvents(),
            (std::vector<std::string>{"car_nitro_level=1", k + "=2", equipKey + "=2"}));
  const float money = f.money();
  EXPECT_EQ(money, static_cast<float>(static_cast<int>(money)));

  // The level's end saves the board; the next level scene shows it again.
  std::map<int, std::pair<UpgraderType, int>> left;
  for (int i = 0; i < BoardFixture::kDocks; ++i)
    if (Upgrader* u = f.on(i)) left[i] = {u->upgraderType, u->level};
  board.SaveDocks();
  f.Load(1);
  std::map<int, std::pair<UpgraderType, int>> restored;
  for (int i = 0; i < BoardFixture::kDocks; ++i)
    if (Upgrader* u = f.on(i)) restored[i] = {u->upgraderType, u->level};
  EXPECT_EQ(restored, left);
  EXPECT_EQ(f.spawnNumber(), bought);
}

}  // namespace
}  // namespace game::testing
