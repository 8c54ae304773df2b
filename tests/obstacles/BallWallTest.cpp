/*
 * Tests a wall of locked parts that opens at a first touch, loses parts one by one and collapses
 * when too few are left. Most tests call the wall's methods directly on a WallScene; the last
 * drives a real collider into it. Detaching a part also passes the wall's obstacle record, which
 * shows in the stored wallpassed value and the emptied obstacle list.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/obstacles/DiggerCollide.h"
#include "tests/obstacles/ObstacleFixture.h"

namespace {

using game::ObstacleType;
using obstacletest::ObstacleFixture;

// The record stands 3 units before the wall, at 27 for a wall at 30. The wall's minimum must be
// set before Start, which turns a 0 into the default of 50.
struct WallScene {
  explicit WallScene(int parts, int minParts = 0, float wallZ = 30.0f) {
    f.Build();
    record = &f.Record("wall", ObstacleType::digger, 1, wallZ - 3.0f);
    wall = &f.Wall(record->object(), parts, wallZ, record);
    wall->minpartCOunt = minParts;
    f.Start();
  }
  eng::SceneObject& Part(size_t i) { return *parts().at(i); }
  // The wall's live list: a detached part leaves it, so Part(0) is a different part after each
  // Detach.
  const eng::List<eng::Ptr<eng::SceneObject>>& parts() { return wall->childs; }
  // The collider is handed straight to OnTriggerEntry, so its tag alone matters and no physics
  // step is needed.
  eng::Collider& Visitor(const std::string& tag) {
    eng::SceneObject& o = f.world.CreateObject("Visitor");
    o.SetTag(tag);
    return o.AddComponent<eng::BoxCollider>();
  }
  bool ColliderOn() { return wall->object().GetComponent<eng::Collider>()->enabled(); }
  bool MeshOn() { return wall->object().GetComponent<eng::MeshRenderer>()->enabled(); }

  ObstacleFixture f;
  game::ObstacleController* record = nullptr;
  game::BallWall* wall = nullptr;
};

TEST(BallWallTest, StartsIntactAsARootOfItsOwn) {
  WallScene s(6);
  EXPECT_EQ(s.wall->object().parent(), nullptr);
  EXPECT_FLOAT_EQ(s.wall->transform().position().z, 30.0f);
  EXPECT_TRUE(s.wall->object().activeSelf());
  EXPECT_TRUE(s.MeshOn());
  EXPECT_EQ(s.wall->minpartCOunt, 50);
  for (auto& p : s.parts())
    EXPECT_FALSE(p->activeSelf());
  // Passing the record hides the record, not the wall that left it.
  s.record->Destroy();
  EXPECT_TRUE(s.wall->object().activeInHierarchy());
}

// A player's touch opens nothing, and the bomb's does.
TEST(BallWallTest, FirstDiggerOrBombEntryOpensItOnce) {
  WallScene s(4);
  s.wall->OnTriggerEntry(s.Visitor("Player"));
  EXPECT_FALSE(s.wall->firstTouch);
  s.wall->OnTriggerEntry(s.Visitor("bomb"));
  EXPECT_TRUE(s.wall->firstTouch);
  EXPECT_FALSE(s.MeshOn());
  for (auto& p : s.parts()) {
    EXPECT_TRUE(p->activeSelf());
    EXPECT_TRUE(ObstacleFixture::Locked(*p)) << "the parts keep the wall's shape";
  }
  // Switched off by hand as a marker: a second opening would switch the part on again.
  s.Part(0).SetActive(false);
  s.wall->OnTriggerEntry(s.Visitor("digger"));
  EXPECT_FALSE(s.Part(0).activeSelf()) << "the digger's later entry repeats nothing";
}

// The wall collapses once fewer parts than the minimum are left. With the default 50, a wall of 50
// falls at the first detach and one of 80 at the 31st, both leaving 49; 3 parts with minimum 1
// must all go.
TEST(BallWallTest, CollapseThreshold) {
  struct Case {
    int parts, minParts, collapsesAtDetach;
  };
  for (const Case c : {Case{50, 0, 1}, Case{80, 0, 31}, Case{3, 1, 3}}) {
    WallScene s(c.parts, c.minParts);
    int calls = 0;
    // The check for an empty list ends the loop even if the wall never reports its collapse.
    while (!s.wall->detached() && !s.parts().empty()) {
      eng::SceneObject& part = s.Part(0);
      s.wall->Detach(part);
      ++calls;
      EXPECT_FALSE(ObstacleFixture::Locked(part));
    }
    EXPECT_EQ(calls, c.collapsesAtDetach) << c.parts << " parts, min " << c.minParts;
    EXPECT_EQ(s.parts().size(), static_cast<size_t>(c.parts - calls));
    EXPECT_FALSE(s.ColliderOn());
    for (auto& p : s.parts())
      EXPECT_FALSE(ObstacleFixture::Locked(*p));
    if (!s.parts().empty()) {
      s.wall->Detach(s.Part(0));
      EXPECT_EQ(s.parts().size(), static_cast<size_t>(c.parts - calls)) << "collapsed: no-op";
    }
  }
}

// One detach leaves 59 of 60 parts, above the default minimum of 50, so the wall does not collapse
// and just the detached part should vanish.
TEST(BallWallTest, DetachPassesTheObstacleAndPartsVanishTwoSecondsLater) {
  WallScene s(60);
  s.wall->OnTriggerEntry(s.Visitor("digger"));
  eng::SceneObject& part = s.Part(5);
  s.wall->Detach(part);
  EXPECT_EQ(s.f.store.GetString("wallpassed"), "true");
  EXPECT_TRUE(s.f.clm->obstacles.empty());
  EXPECT_FALSE(s.record->object().activeSelf());
  EXPECT_EQ(s.parts().size(), 59u);
  // 19 steps of 0.1 s make 1.9 s, with the part still there; two more make 2.1 s, when it is gone.
  // Neither check falls on 2.0 itself, where rounding could decide.
  s.f.Frames(19, 0.1f);
  EXPECT_TRUE(part.activeSelf());
  s.f.Frames(2, 0.1f);
  EXPECT_FALSE(part.activeSelf());
  EXPECT_TRUE(s.Part(0).activeSelf()) << "parts still in the wall stay";
}

// Unlike Detach, this unlocks the parts but leaves them in the list and the record in place.
TEST(BallWallTest, DetachAllReleasesEverythingButPassesNothing) {
  WallScene s(10);
  s.wall->DetachAll();
  EXPECT_FALSE(s.ColliderOn());
  EXPECT_EQ(s.parts().size(), 10u);
  EXPECT_FALSE(s.wall->detached());
  for (auto& p : s.parts())
    EXPECT_FALSE(ObstacleFixture::Locked(*p));
  // The fallback comes back because wallpassed was never stored as true.
  EXPECT_EQ(s.f.store.GetString("wallpassed", "false"), "false");
  ASSERT_EQ(s.f.clm->obstacles.size(), 1u) << "the obstacle still limits the reach";
}

TEST(BallWallTest, WallNotMoreThanThreeAheadOfTheCarIsGoneAfterTheFirstFrame) {
  // The car stands at 7, so a wall at 10 is exactly 3 ahead and goes, one at 10.5 is 3.5 ahead and
  // stays, and one at 2 is already behind.
  for (auto [wallZ, stays] : {std::pair{10.0f, false}, {10.5f, true}, {2.0f, false}}) {
    ObstacleFixture f;
    f.options.origin = {0.0f, 0.0f, 7.0f};
    f.Build();
    // A stop marker far off, so the car rests at its origin.
    auto& rec = f.Record("wall", ObstacleType::digger, 1, 100.0f);
    game::BallWall& wall = f.Wall(rec.object(), 3, wallZ, &rec);
    f.Start();
    EXPECT_EQ(wall.object().activeSelf(), stays) << "wall at " << wallZ;
  }
}

TEST(BallWallTest, ADiggerDrivenIntoTheWallOpensItAndKnocksAPartOut) {
  WallScene s(20, 5);
  eng::SceneObject& digger = s.f.world.CreateObject("Digger");
  digger.SetTag("digger");
  digger.transform().SetPosition({0.0f, 0.5f, 26.0f});
  digger.AddComponent<eng::BoxCollider>().size = {2.0f, 0.5f, 0.2f};
  digger.AddComponent<game::DiggerCollide>();
  // From 26, 120 steps of 0.05 reach 32, beyond the wall at 30, so the digger has room to hit it.
  // The loop stops at the first lost part; the limit keeps a miss from running forever.
  for (int i = 0; i < 120 && s.parts().size() == 20u; ++i) {
    digger.transform().SetPosition(digger.transform().position() + glm::vec3(0.0f, 0.0f, 0.05f));
    s.f.Frames(1);
  }
  EXPECT_TRUE(s.wall->firstTouch);
  EXPECT_LT(s.parts().size(), 20u);
  EXPECT_EQ(s.f.store.GetString("wallpassed"), "true");
}

}  // namespace
