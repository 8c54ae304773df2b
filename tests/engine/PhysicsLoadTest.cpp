/*
 * Loads, changes and unloads scenes to check how physics ties colliders to bodies. One test
 * compares the attachment work per collider between a small and a large scene, one follows which
 * body a collider belongs to as bodies are switched, reparented and destroyed, and one stops a
 * load part way through. The shared wall builder gives 21 colliders and 20 bodies per wall, and
 * the counts in the tests rest on that.
 */
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/StopFlag.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/MemoryStore.h"

namespace {

using eng::BoxCollider;
using eng::Rigidbody;
using eng::SceneObject;

struct PhysicsWorld {
  // The members initialise in this order: the world is built on the store, and the physics
  // reference comes from the world.
  eng::MemoryStore store;
  eng::World world{store};
  eng::Physics& physics = world.AddSystem(std::make_unique<eng::Physics>());
};

// Walls as the level builds them: a wall object with a trigger and locked parts below it,
// each part with its own body.
void BuildWalls(eng::World& w, int walls) {
  for (int i = 0; i < walls; ++i) {
    SceneObject& wall = w.CreateObject("wall");
    wall.transform().SetPosition({0, 0, 10.0f * static_cast<float>(i)});
    wall.AddComponent<BoxCollider>().isTrigger = true;
    for (int k = 0; k < 20; ++k) {
      SceneObject& part = w.CreateObject("part", &wall);
      // Parts fill a grid of five columns and four rows: k = 7 is column 2, row 1, so {1.0, 0.5,
      // 0}.
      part.transform().SetLocalPosition(
          {0.5f * static_cast<float>(k % 5), 0.5f * static_cast<float>(k / 5), 0});
      part.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
      part.AddComponent<Rigidbody>().constraints = eng::RigidbodyConstraints::FreezeAll;
    }
  }
}

TEST(PhysicsLoadTest, LoadingAndUnloadingWallsCostsTheSameWorkPerCollider) {
  // Each body used to walk every collider registered before it, so the work grew with the
  // square of the scene.
  std::vector<double> perCollider;
  // The scenes hold 50 * 21 = 1050 and 800 * 21 = 16800 colliders, each in a world of its own.
  for (int walls : {50, 800}) {
    PhysicsWorld p;
    p.world.SetSceneList({{"empty", [](eng::World&) {}},
                          {"walls", [walls](eng::World& w) { BuildWalls(w, walls); }}});
    ASSERT_TRUE(p.world.LoadSceneNow(1));
    p.physics.PhysicsStep(p.world, 0.02f);
    ASSERT_EQ(p.physics.colliderCount(), walls * 21);
    ASSERT_TRUE(p.world.LoadSceneNow(0));
    EXPECT_EQ(p.physics.colliderCount(), 0);
    EXPECT_EQ(p.physics.bodyCount(), 0);
    // Read after the unload, so the figure covers attaching and detaching alike.
    perCollider.push_back(static_cast<double>(p.physics.attachmentWork()) / (walls * 21));
  }
  EXPECT_LE(perCollider[0], 5.0);
  // A scene 16 times larger must cost exactly the same per collider, so work that grows with the
  // number already registered fails here.
  EXPECT_DOUBLE_EQ(perCollider[1], perCollider[0]);
}

TEST(PhysicsLoadTest, CollidersKeepToTheirNearestBodyAsBodiesComeAndGo) {
  PhysicsWorld p;
  SceneObject& root = p.world.CreateObject("root");
  Rigidbody& outer = root.AddComponent<Rigidbody>();
  SceneObject& mid = p.world.CreateObject("mid", &root);
  auto& midBox = mid.AddComponent<BoxCollider>();
  SceneObject& inner = p.world.CreateObject("inner", &mid);
  SceneObject& leaf = p.world.CreateObject("leaf", &inner);
  auto& leafBox = leaf.AddComponent<BoxCollider>();
  EXPECT_EQ(leafBox.attachedRigidbody(), &outer);

  Rigidbody& near = inner.AddComponent<Rigidbody>();
  EXPECT_EQ(leafBox.attachedRigidbody(), &near);
  EXPECT_EQ(midBox.attachedRigidbody(), &outer);

  // With outer off, midBox has no body left above it, while leafBox still has near.
  outer.SetEnabled(false);
  EXPECT_EQ(midBox.attachedRigidbody(), nullptr);
  EXPECT_EQ(leafBox.attachedRigidbody(), &near);
  near.SetEnabled(false);
  EXPECT_EQ(leafBox.attachedRigidbody(), nullptr);
  outer.SetEnabled(true);
  EXPECT_EQ(midBox.attachedRigidbody(), &outer);
  EXPECT_EQ(leafBox.attachedRigidbody(), &outer);

  // A collider moved under another body keeps its old one until that body changes; it never
  // points at a body that has gone.
  SceneObject& other = p.world.CreateObject("other");
  Rigidbody& otherBody = other.AddComponent<Rigidbody>();
  leaf.transform().SetParent(&other.transform());
  // leaf is no longer below root, so destroying root takes mid, inner and their bodies but spares
  // leaf. One collider and one body remain.
  p.world.Destroy(root);
  p.world.Frame(0.02f);
  EXPECT_EQ(leafBox.attachedRigidbody(), &otherBody);
  EXPECT_EQ(p.physics.bodyCount(), 1);
  EXPECT_EQ(p.physics.colliderCount(), 1);
}

// Saves on quit, as the game's play-time counter does.
class Saver : public eng::ComponentOf<Saver> {
 public:
  void OnQuit() override { world().store().SetInt("saved", 1); }
};

// A signal arriving while the scene loads, between two objects.
class RaisesStop : public eng::ComponentOf<RaisesStop> {
 public:
  explicit RaisesStop(std::atomic<bool>* flag = nullptr) : flag_(flag) {}
  void OnCreate() override { *flag_ = true; }

 private:
  std::atomic<bool>* flag_;
};

TEST(PhysicsLoadTest, AStopSignalDuringASceneLoadEndsItEarlyAndQuitHooksStillSave) {
  std::atomic<bool> stop{false};
  eng::WatchStopFlag(&stop);
  eng::Log::SetEcho(false);
  eng::LogCapture log;
  {
    PhysicsWorld p;
    p.world.SetSceneList({{"level", [&stop](eng::World& w) {
                             w.CreateObject("saver").AddComponent<Saver>();
                             w.CreateObject("signal").AddComponent<RaisesStop>(&stop);
                             BuildWalls(w, 10);
                           }}});
    p.world.LoadSceneNow(0);
    // The saver and the signal are the two objects counted; none of the 210 wall colliders gets
    // registered.
    EXPECT_EQ(log.Count("load stopped by a quit request after 2 of"), 1u);
    EXPECT_EQ(p.physics.colliderCount(), 0);
    p.world.Shutdown();
    EXPECT_EQ(p.store.GetInt("saved", 0), 1);
  }
  // The flag is a local of this test, so the watch must end before it goes out of scope.
  eng::WatchStopFlag(nullptr);
}

}  // namespace
