/*
 * Checks how a launcher hands out pooled bombs and how a single bomb breaks a wall. The launcher
 * tests build a small world with physics, show the launcher, step frames of 0.05 s and watch its
 * bombs vector shrink with a shot and grow when a bomb comes back. The wall test instead builds an
 * obstacle scene and passes the bomb a collision by hand, so no flight is involved.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/MemoryStore.h"
#include "game/obstacles/Bomb.h"
#include "game/obstacles/Bomber.h"
#include "tests/obstacles/ObstacleFixture.h"

namespace {

using game::Bomb;
using game::Bomber;

// The launcher starts hidden so that its bomb, muzzle and force are set before a test shows it;
// showing it fills the pool at once.
struct BombScene {
  BombScene() {
    eng::Log::SetEcho(false);
    world.AddSystem(std::make_unique<eng::Physics>());
    eng::SceneObject& t = world.CreateTemplate("Bomb");
    t.SetTag("bomb");
    t.SetActive(false);
    t.AddComponent<eng::SphereCollider>().radius = 0.3f;
    t.AddComponent<eng::Rigidbody>().useGravity = false;
    t.AddComponent<Bomb>().level = 1;

    launcherObj = &world.CreateObject("BombZone");
    launcherObj->SetActive(false);
    launcherObj->transform().SetPosition({4.0f, 1.0f, 20.0f});
    eng::SceneObject& muzzle = world.CreateObject("Muzzle", launcherObj);
    muzzle.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    // Turned away from the push: placement follows the muzzle, the push stays in world axes.
    muzzle.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    launcher = &launcherObj->AddComponent<Bomber>();
    launcher->bomb = &t;
    launcher->direction = &muzzle;
    launcher->force = {0.0f, 0.0f, 100.0f};
  }
  ~BombScene() { world.Shutdown(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.Frame(0.05f);
  }
  // A fired bomb leaves the vector, so with 13 of 14 left this gives 1.
  int Away() { return Bomber::kPoolSize - static_cast<int>(launcher->bombs.size()); }

  eng::MemoryStore store;
  eng::World world{store};
  eng::SceneObject* launcherObj = nullptr;
  Bomber* launcher = nullptr;
};

TEST(BomberTest, ShownLauncherPoolsFourteenAndFiresInWorldAxes) {
  BombScene s;
  s.launcherObj->SetActive(true);
  ASSERT_EQ(s.launcher->bombs.size(), 14u);
  for (auto& b : s.launcher->bombs) {
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(b->parent(), s.launcherObj);
    EXPECT_EQ(b->GetComponent<Bomb>()->bomber, s.launcher);
  }
  // Shots are taken from the end of the vector, so the next bomb to fly is noted before it leaves.
  eng::SceneObject* next = s.launcher->bombs.back().get();
  s.Frames(3);
  EXPECT_EQ(s.Away(), 0);
  s.Frames(2);  // 0.25 s
  ASSERT_EQ(s.Away(), 1);
  EXPECT_TRUE(next->activeSelf());
  const glm::vec3 v = next->GetComponent<eng::Rigidbody>()->velocity;
  EXPECT_NEAR(v.x, 0.0f, 1e-4f);
  EXPECT_NEAR(v.y, 0.0f, 1e-4f);
  EXPECT_NEAR(v.z, 2.0f, 1e-3f) << "100 as an acceleration over one 0.02 s step";
}

TEST(BomberTest, BombsReturnAfterTwoSecondsAndTheLastReturnedFliesNext) {
  BombScene s;
  s.launcherObj->SetActive(true);
  eng::SceneObject* first = s.launcher->bombs.back().get();
  s.Frames(5);
  ASSERT_NE(first, nullptr);
  int maxAway = 0;
  bool returned = false;
  // Allows up to 100 frames, 5 s, for the return; the check runs in the very frame the bomb is
  // hidden, before a later shot can take it again.
  for (int i = 0; i < 100; ++i) {
    s.Frames(1);
    maxAway = std::max(maxAway, s.Away());
    const bool pooled = !first->activeSelf();
    if (pooled) {
      returned = true;
      EXPECT_EQ(s.launcher->bombs.back(), first) << "returned to the end of the pool";
      break;
    }
  }
  ASSERT_TRUE(returned);
  s.Frames(4);  // the next shot
  EXPECT_TRUE(first->activeSelf()) << "fired again: last returned, first out";
  for (int i = 0; i < 100; ++i) {
    s.Frames(1);
    maxAway = std::max(maxAway, s.Away());
  }
  // Ten of 14 in flight still leaves four, so the pool does not run dry at this firing rate.
  EXPECT_LE(maxAway, 10);
  EXPECT_FALSE(s.launcher->bombs.empty());
}

TEST(BomberTest, HidingTheLauncherStopsTheShots) {
  BombScene s;
  s.launcherObj->SetActive(true);
  s.Frames(10);
  s.launcherObj->SetActive(false);
  s.Frames(50);
  EXPECT_EQ(s.Away(), 0) << "the flights end while hidden and nothing new is fired";
}

TEST(BombTest, BreaksOnlyWallsOfItsLevelOrBelow) {
  struct Case {
    int bombLevel, wallLevel;
    bool breaks;
  };
  // Equal levels break, 1 against 2 does not, and 3 against 1 does: the bomb's level must reach
  // the wall's.
  for (const Case c : {Case{2, 2, true}, Case{1, 2, false}, Case{3, 1, true}}) {
    for (bool hitWall : {false, true}) {
      obstacletest::ObstacleFixture f;
      f.Build();
      auto& rec = f.Record("wall", game::ObstacleType::digger, 1, 27.0f);
      game::BallWall& wall = f.Wall(rec.object(), 4, 30.0f, &rec);
      wall.level = c.wallLevel;
      eng::SceneObject& bombObj = f.world.CreateObject("Bomb");
      Bomb& bomb = bombObj.AddComponent<Bomb>();
      bomb.level = c.bombLevel;
      f.Start();
      eng::LogCapture log;
      eng::Collision hit;
      hit.object = hitWall ? &wall.object() : wall.childs[1].get();
      bomb.OnCollisionEntry(hit);
      // Part 0 is read although part 1 is the one hit, so a hit must also release parts it did not
      // touch.
      EXPECT_EQ(!obstacletest::ObstacleFixture::Locked(*wall.childs[0]), c.breaks)
          << c.bombLevel << " vs " << c.wallLevel << (hitWall ? " on the wall" : " on a part");
      // Breaking by bomb leaves the parts in the list and does not record the obstacle as passed.
      EXPECT_EQ(wall.childs.size(), 4u);
      EXPECT_EQ(f.store.GetString("wallpassed", "false"), "false");
      const auto lines = log.Lines();
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "out"), hitWall ? 1 : 0);
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "in"), hitWall && c.breaks ? 1 : 0);
    }
  }
}

}  // namespace
