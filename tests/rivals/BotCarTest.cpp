/*
 * Checks a rival car beside the player's: its part levels are compared with the player's every 5
 * s, it glides toward a target object, and that target is placed anew around the player's car
 * every 3 s. Tests fill in the rival, call Start and then count frames, using steps of 0.1 s where
 * the timers matter. The active models are the visible proof of the levels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/rivals/BotCar.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/RivalPrefab.h"
#include "tests/car/CarFixture.h"

namespace {

using cartest::CarFixture;

// The player's car from the car fixture and a rival beside it with five models of each part.
class BotCarTest : public ::testing::Test {
 protected:
  void SetUp() override { f.Build(); }

  // Does not start the world, so a caller can still change fields before f.Start(). Five models of
  // each part make 0 to 4 the levels that have a model.
  game::BotCar& Bot(int nitro, int roller) {
    eng::SceneObject& o = f.Child(*f.track, "BotCar");
    positioner = &f.Child(*f.track, "BotCarTarget");
    auto& b = o.AddComponent<game::BotCar>();
    b.nitros = f.Models(o, "Nitro", 5);
    b.rollers = f.Models(o, "Roller", 5);
    b.nitroLevel = nitro;
    b.rollerLevel = roller;
    b.positioner = positioner;
    b.Speed = 1.0f;
    b.minZ = 0.0f;
    b.maxZ = 200.0f;
    return b;
  }
  // Gives the index of the one active model, or -1 for none. Once the result is -2 it stays so:
  // three active models take it through an index, -2 and -2.
  static int Shown(const eng::List<eng::Ptr<eng::SceneObject>>& models) {
    int shown = -1;
    for (size_t i = 0; i < models.size(); ++i) {
      if (models[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    }
    return shown;  // -2: more than one
  }
  // Runs until just past the n-th level check (5 s each).
  void PastChecks(int n) { f.Frames(50 * n + 1, 0.1f); }

  CarFixture f;
  eng::SceneObject* positioner = nullptr;
};

TEST_F(BotCarTest, LevelsOnlyDropToThePlayers) {
  struct Case {
    int botStart;
    int playerNitro;
    int lowest, highest;  // the rival's nitro after the first check
  };
  // With the player level or behind, the rival may end at the player's level or one below, but not
  // under 0: 4 against 3 allows 2 or 3. With the player ahead, as in 2 against 6, it keeps its
  // own.
  for (const Case c : {Case{3, 0, 0, 0}, Case{2, 6, 2, 2}, Case{4, 3, 2, 3}, Case{1, 1, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << c.botStart << " vs " << c.playerNitro);
    // A new fixture for each case, so that no level or timer carries over.
    CarFixture g;
    g.Build();
    eng::SceneObject& o = g.Child(*g.track, "BotCar");
    auto& b = o.AddComponent<game::BotCar>();
    b.nitros = g.Models(o, "Nitro", 5);
    b.rollers = g.Models(o, "Roller", 5);
    b.nitroLevel = c.botStart;
    b.rollerLevel = 4;
    b.positioner = &g.Child(*g.track, "Target");
    b.maxZ = 200.0f;
    g.Start();
    g.clm->nitroLevel = c.playerNitro;
    g.clm->rollerLevel = 4;
    // 5.1 s: one frame past the first check, so rounding in the summed time cannot hold it back,
    // and far from the second.
    g.Frames(51, 0.1f);
    EXPECT_GE(b.nitroLevel, c.lowest);
    EXPECT_LE(b.nitroLevel, c.highest);
    EXPECT_GE(b.rollerLevel, 3);
    EXPECT_EQ(Shown(b.nitros), b.nitroLevel);
    EXPECT_EQ(Shown(b.rollers), b.rollerLevel);
  }
}

TEST_F(BotCarTest, ModelsStayAsTheSceneShowsThemUntilTheFirstCheckAndNeverRise) {
  game::BotCar& b = Bot(3, 2);
  // All models on is a state that no single level matches, so Shown stays -2 until a check changes
  // them.
  for (auto& m : b.nitros)
    m->SetActive(true);
  f.Start();
  f.clm->nitroLevel = 0;
  // 4.5 s, short of the check at 5 s; the 10 frames below reach 5.5 s.
  f.Frames(45, 0.1f);
  EXPECT_EQ(Shown(b.nitros), -2) << "untouched before 5 s";
  f.Frames(10, 0.1f);
  EXPECT_EQ(b.nitroLevel, 0);
  EXPECT_EQ(Shown(b.nitros), 0);

  f.clm->nitroLevel = 3;
  f.clm->rollerLevel = 3;
  // This runs from 5.5 s to 20.6 s, so the checks at 10, 15 and 20 s all see the raised player.
  PastChecks(3);
  EXPECT_EQ(b.nitroLevel, 0);
  EXPECT_EQ(b.rollerLevel, 0) << "the player's roller started at 0";
}

TEST_F(BotCarTest, GlidesTowardTheTargetWithinItsStretch) {
  game::BotCar& b = Bot(0, 0);
  b.Speed = 100.0f;  // Speed x frame time >= 1: one frame lands on the target
  b.minZ = 8.0f;
  b.maxZ = 30.0f;
  f.Start();
  positioner->transform().SetLocalPosition({2.0f, 1.0f, 20.0f});
  f.Frames(1);
  EXPECT_EQ(b.transform().localPosition(), glm::vec3(2.0f, 1.0f, 20.0f));

  positioner->transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
  f.Frames(1);
  EXPECT_EQ(b.transform().localPosition(), glm::vec3(0.0f, 0.0f, 8.0f)) << "held at minZ";
  positioner->transform().SetLocalPosition({0.0f, 0.0f, 90.0f});
  f.Frames(1);
  EXPECT_FLOAT_EQ(b.transform().localPosition().z, 30.0f);

  b.Speed = 6.0f;  // 0.1 of the way per frame at 60 frames a second
  positioner->transform().SetLocalPosition({0.0f, 0.0f, 20.0f});
  f.Frames(1);
  // A tenth of the 10 units from 30 to 20 is 1, which leaves 29.
  EXPECT_NEAR(b.transform().localPosition().z, 29.0f, 1e-3f);
}

TEST_F(BotCarTest, TargetIsDrawnAroundThePlayersCarEveryThreeSeconds) {
  Bot(0, 0);
  f.Start();
  positioner->transform().SetLocalPosition({7.0f, 7.0f, 7.0f});
  // 2.9 s, just short of the first draw. Each 3 s step in the loop then contains one draw and ends
  // 0.1 s before the next.
  f.Frames(29, 0.1f);
  EXPECT_EQ(positioner->transform().localPosition(), glm::vec3(7.0f));
  // Read once, so the comparisons below rely on the player's car standing still.
  const glm::vec3 car = f.car->transform().localPosition();
  for (int i = 0; i < 5; ++i) {
    f.Frames(30, 0.1f);
    const glm::vec3 p = positioner->transform().localPosition();
    EXPECT_EQ(p.x, car.x);
    EXPECT_EQ(p.y, car.y);
    EXPECT_GE(p.z, car.z - 5.0f);
    EXPECT_LE(p.z, car.z + 1.0f);
  }
}

TEST_F(BotCarTest, PrefabShowsOneModelOfEachAndStaysBesideTheRoad) {
  game::LevelData level;
  level.finish = 60.0f;
  game::RivalPrefab r = game::BuildBotCar(f.world, *f.track, level);
  f.Start();
  EXPECT_EQ(Shown(r.bot->nitros), 2);
  PastChecks(2);
  EXPECT_EQ(Shown(r.bot->nitros), r.bot->nitroLevel);
  EXPECT_EQ(Shown(r.bot->rollers), r.bot->rollerLevel);
  EXPECT_EQ(r.bot->nitroLevel, 0) << "the player's nitro is 0";
  const glm::vec3 at = r.bot->transform().position();
  EXPECT_GT(std::fabs(at.x), 2.75f) << "its middle beyond the road's edge";
  EXPECT_GE(r.bot->transform().localPosition().z, r.bot->minZ);
}

}  // namespace
