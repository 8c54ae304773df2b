/*
 * Runs small scenes through the physics system and checks the contact callbacks, positions,
 * velocities, ray casts and sleep states that come out. A scene is usually built in the fixture's
 * world with Box, Ball and Body, then advanced in frames of 0.02 seconds. Recorders on the objects
 * append to one shared log, and Take reads and empties it, so a test with several phases drains
 * the log between them. Changes to objects are generally followed by a frame, or by SyncTransforms
 * for ray casts, before the outcome is checked. Two tests create worlds of their own, because they
 * compare separate runs of one scene.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/HeapCount.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/store/MemoryStore.h"

namespace {

using eng::BoxCollider;
using eng::Collider;
using eng::Collision;
using eng::Rigidbody;
using eng::RigidbodyConstraints;
using eng::SceneObject;
using eng::SphereCollider;

// Writes every physics callback its object gets as "object event other".
class Recorder : public eng::ComponentOf<Recorder> {
 public:
  explicit Recorder(std::vector<std::string>* log = nullptr) : log_(log) {}
  void OnTriggerEntry(Collider& c) override { Add("enter", c); }
  void OnTriggerExit(Collider& c) override { Add("exit", c); }
  void OnCollisionEntry(const Collision& c) override { Add("hit", *c.collider); }

 private:
  // Needs a log by the time the first callback arrives. The text is built from both names at once,
  // so it stays readable after either object is destroyed.
  void Add(const char* what, const Collider& other) {
    log_->push_back(object().name() + " " + what + " " + other.object().name());
  }
  // Not owned: it points at the fixture's log, which all Recorders of a test share, so the order
  // of lines is the order of callbacks across objects.
  std::vector<std::string>* log_;
};

// Holds one world with a physics system and the helpers that fill it. GoogleTest makes a new
// fixture for each test, so no objects or events carry over from one test to the next.
class PhysicsTest : public ::testing::Test {
 protected:
  // The world owns the system; the fixture keeps a plain pointer to it for ray casts and counters.
  PhysicsTest() { physics = &world.AddSystem(std::make_unique<eng::Physics>()); }

  // The position is set before the collider is added, so the collider starts out in its place
  // instead of being moved there, which a sweep between steps could see as motion. Without a call
  // to Body the object has no Rigidbody and moves only when a test moves it.
  SceneObject& Box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
    SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    auto& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    o.AddComponent<Recorder>(&log);
    return o;
  }
  SceneObject& Ball(const std::string& name, glm::vec3 at, float radius) {
    SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>().radius = radius;
    o.AddComponent<Recorder>(&log);
    return o;
  }
  // Called after Box or Ball, so the body joins an object that already has its collider and its
  // Recorder.
  Rigidbody& Body(SceneObject& o, RigidbodyConstraints c = RigidbodyConstraints::None) {
    auto& b = o.AddComponent<Rigidbody>();
    b.constraints = c;
    return b;
  }
  void Run(float seconds) {
    // Rounds to the nearest whole number of frames, because the float quotient may land just below
    // it and a plain cast would then drop a frame. Run(0.1f) gives 5 frames.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i)
      world.Frame(0.02f);
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // Swapping empties the log but leaves the vector itself where it is, so the pointers held by
    // the Recorders stay valid.
    out.swap(log);
    return out;
  }
  // The slab is 1 high and centred at y -0.5, so its top face lies at y 0: a unit box rests on it
  // with its centre at 0.5. It reaches 20 units from the origin along x and z.
  SceneObject& Ground() { return Box("ground", {0, -0.5f, 0}, {40, 1, 40}); }

  // Declared before the world, which is constructed from it and is therefore destroyed first.
  eng::MemoryStore store;
  eng::World world{store};
  eng::Physics* physics = nullptr;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// Neither object has a Rigidbody here; trigger contacts are reported for colliders moved by their
// transforms alone.
TEST_F(PhysicsTest, TriggerEntryAndExitReachBothSidesOncePerContact) {
  Box("zone", {0, 0, 0}, {2, 2, 2}, true);
  SceneObject& car = Ball("car", {5, 0, 0}, 0.5f);
  Run(0.1f);
  EXPECT_TRUE(Take().empty());

  car.transform().SetPosition({0.5f, 0, 0});
  Run(0.1f);
  // Both sides hear it, the collider enabled first hears first.
  EXPECT_EQ(Take(), (Log{"zone enter car", "car enter zone"}));

  car.transform().SetPosition({0.2f, 0, 0});  // moving inside is no new contact
  Run(0.1f);
  EXPECT_TRUE(Take().empty());

  car.transform().SetPosition({9, 0, 0});
  Run(0.1f);
  EXPECT_EQ(Take(), (Log{"zone exit car", "car exit zone"}));
}

TEST_F(PhysicsTest, TriggerCrossedWithinOneStepStillReportsEntryAndExit) {
  // The zone covers z -0.25 to 0.25. The car, 0.5 in radius, touches it neither at z -3 nor at z
  // 3, so only looking along the path between the two can find the contact.
  Box("finish", {0, 0, 0}, {4, 4, 0.5f}, true);
  SceneObject& car = Ball("car", {0, 0, -3}, 0.5f);
  Run(0.04f);
  car.transform().SetPosition({0, 0, 3});  // a long jump straight through the line
  // Exactly one frame, so the entry and the exit both have to come out of the same step, in that
  // order.
  Run(0.02f);
  EXPECT_EQ(Take(),
            (Log{"finish enter car", "car enter finish", "finish exit car", "car exit finish"}));
}

// Switching a collider off, hiding or destroying its object ends its contacts; the other
// side hears the exit, and a hidden object hears nothing.
TEST_F(PhysicsTest, SwitchingOffEndsContactsWithExits) {
  // One way to end a contact, and the events that should follow it. The scene is built anew for
  // each row under the same names.
  struct Case {
    const char* how;
    Log expected;
  };
  const Case cases[] = {
      {"collider off", {"zone exit car", "car exit zone"}},
      {"hidden", {"zone exit car"}},
      {"destroyed", {"zone exit car"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    SceneObject& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& car = Ball("car", {0, 0, 0}, 0.5f);
    Run(0.04f);
    EXPECT_EQ(Take().size(), 2u);
    const std::string how = c.how;
    if (how == "collider off") car.GetComponent<SphereCollider>()->SetEnabled(false);
    if (how == "hidden") car.SetActive(false);
    if (how == "destroyed") world.Destroy(car);
    Run(0.04f);
    EXPECT_EQ(Take(), c.expected);
    // A destroyed car is skipped because the reference to it may no longer be used.
    if (how != "destroyed") {
      // Back on, it meets the zone again.
      car.GetComponent<SphereCollider>()->SetEnabled(true);
      // Both switches are set back whichever one was used, so the two remaining cases share this
      // path.
      car.SetActive(true);
      Run(0.04f);
      EXPECT_EQ(Take(), (Log{"zone enter car", "car enter zone"}));
      world.Destroy(car);
    }
    world.Destroy(zone);
    // Lets the destruction take effect; the events it causes are then thrown away, and the count
    // shows that no collider is left for the next row.
    Run(0.04f);
    Take();
    EXPECT_EQ(physics->colliderCount(), 0);
  }
}

TEST_F(PhysicsTest, CallbackThatSwitchesColliderOffDropsItsLaterEntries) {
  // The dust trigger switches its own collider off at its first entry.
  struct OffOnEntry : eng::ComponentOf<OffOnEntry> {
    // Changes the collider from inside the callback, while entries of the same step are still
    // waiting to be delivered.
    void OnTriggerEntry(Collider&) override {
      object().GetComponent<BoxCollider>()->SetEnabled(false);
    }
  };
  SceneObject& dust = Box("dust", {0, 0, 0}, {2, 2, 2}, true);
  dust.AddComponent<OffOnEntry>();
  Ball("a", {0, 0, 0}, 0.5f);
  // Also overlaps the dust from the start, so its entry falls in the same step as that of a.
  Ball("b", {0.2f, 0, 0}, 0.5f);
  Run(0.02f);
  // The dust hears a's entry and switches off: it hears the exit; a and b, whose entries
  // were still pending, hear nothing.
  EXPECT_EQ(Take(), (Log{"dust enter a", "dust exit a"}));
}

TEST_F(PhysicsTest, KinematicMoverHitsLockedBodyThenPushesItOnceFreed) {
  // The part covers z -0.5 to 0.5, and being fully frozen it must hold its place against the
  // digger.
  SceneObject& part = Box("part", {0, 0.5f, 0}, {1, 1, 1});
  Rigidbody& body = Body(part, RigidbodyConstraints::FreezeAll);
  SceneObject& digger = Box("digger", {0, 0.5f, -3}, {1, 1, 1});
  Run(0.1f);
  EXPECT_TRUE(Take().empty());

  // Drive the digger in by transform, as the car does.
  for (int i = 0; i < 20; ++i) {
    // Moves 0.1 a frame from z -3 to -1. With its half length of 0.5 the digger's front face ends
    // at -0.5, exactly where the part's near face is.
    digger.transform().SetPosition({0, 0.5f, -3 + 0.1f * static_cast<float>(i + 1)});
    world.Frame(0.02f);
  }
  EXPECT_EQ(Take(), (Log{"part hit digger", "digger hit part"}));
  // Compared exactly: a frozen body may not be shifted even slightly to resolve the contact.
  EXPECT_EQ(part.transform().position(), glm::vec3(0, 0.5f, 0));

  body.constraints = RigidbodyConstraints::None;
  // There is no ground in this scene, so with gravity the freed part would drop out of the
  // digger's way.
  body.useGravity = false;
  for (int i = 0; i < 20; ++i) {
    // Carries on from z -1 to z 1, so the digger's centre ends at 1 and its front face at 1.5.
    digger.transform().SetPosition({0, 0.5f, -1 + 0.1f * static_cast<float>(i + 1)});
    world.Frame(0.02f);
  }
  // Pushed ahead of the digger's front face, moving with it.
  EXPECT_GE(part.transform().position().z, 1.0f - 0.01f);
  EXPECT_GT(body.velocity.z, 0.0f);
}

// Sets speeds along frozen and free axes together, to show that a constraint stops its own axis
// and leaves the others running.
TEST_F(PhysicsTest, ConstraintsHoldAxesAndRotation) {
  Rigidbody& b = Body(Box("b", {0, 10, 0}, {1, 1, 1}),
                      RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  b.velocity = {3, 0, 2};
  b.angularVelocity = {1, 2, 3};
  Run(0.5f);
  const glm::vec3 p = b.transform().position();
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  // The free axis keeps its speed: 2 units per second for 0.5 seconds gives 1.
  EXPECT_NEAR(p.z, 1.0f, 0.02f);
  EXPECT_LT(p.y, 10.0f - 1.0f);  // gravity still pulls
  // The first argument of the quaternion is w, so this is the identity: no rotation at all was
  // applied.
  EXPECT_EQ(b.transform().rotation(), glm::quat(1, 0, 0, 0));
  // The spin set above is cleared and not merely ignored, so it can't come back if the constraint
  // is lifted later.
  EXPECT_EQ(b.angularVelocity, glm::vec3(0.0f));
}

TEST_F(PhysicsTest, FallingBodiesComeToRestOnSolidGroundWithOneCollisionEntry) {
  Ground();
  Rigidbody& box = Body(Box("box", {0, 5, 0}, {1, 1, 1}));
  Rigidbody& ball = Body(Ball("ball", {3, 5, 0}, 0.25f));
  Run(3.0f);
  // The resting heights follow from the ground's top at y 0: half the box's height is 0.5 and the
  // ball's radius is 0.25.
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.01f);
  EXPECT_LT(glm::length(box.velocity), 0.05f);
  const Log events = Take();
  // Counted over the whole fall and settling, so a bounce that broke the contact and made it again
  // would show up as a second entry. The box is checked from its own side, the ball from the
  // ground's.
  EXPECT_EQ(std::count(events.begin(), events.end(), "box hit ground"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "ground hit ball"), 1);
}

TEST_F(PhysicsTest, FastBombDoesNotTunnelThroughThinWall) {
  // At 50 units per second the bomb covers 1 unit in a step of 0.02, more than its diameter and
  // the wall's thickness together, 0.5 + 0.2. Testing only the end positions of steps could
  // therefore miss the wall.
  Box("wall", {0, 0, 5}, {4, 4, 0.2f});
  Rigidbody& bomb = Body(Ball("bomb", {0, 0, 0}, 0.25f));
  bomb.useGravity = false;
  bomb.AddForce({0, 0, 2500}, eng::ForceMode::Acceleration);  // 50 units per second
  Run(0.5f);
  EXPECT_LT(bomb.transform().position().z, 5.0f);
  EXPECT_GT(physics->lastSubSteps(), 0);
  EXPECT_EQ(Take(), (Log{"wall hit bomb", "bomb hit wall"}));
}

// An acceleration of 100 over one step of 0.02 adds a speed of 2 whatever the mass.
TEST_F(PhysicsTest, AccelerationForceIgnoresMassAndLastsOneStep) {
  for (float mass : {1.0f, 50.0f}) {
    Rigidbody& b = Body(Ball("b", {0, 0, 0}, 0.5f));
    b.mass = mass;
    b.useGravity = false;
    b.AddForce({0, 0, 100}, eng::ForceMode::Acceleration);
    world.Frame(0.02f);
    EXPECT_NEAR(b.velocity.z, 2.0f, 1e-4f) << mass;
    // No force is added for this frame, so a speed still at 2 shows that the earlier one was used
    // up; kept on, it would give 4.
    world.Frame(0.02f);
    EXPECT_NEAR(b.velocity.z, 2.0f, 1e-4f) << mass;
    world.Destroy(b.object());
    // The next ball is created at the same spot, so the destroyed one first gets a frame, of zero
    // length, in which to go.
    world.Frame(0.0f);
  }
}

TEST_F(PhysicsTest, RaycastFindsNearestHitWithinDistanceOnMaskedLayers) {
  SceneObject& near = Box("near", {0, 0, 5}, {1, 1, 1});
  // The layer is set after the collider was added, and the masks below must still see the new one.
  near.SetLayer(3);
  Box("far", {0, 0, 10}, {1, 1, 1});
  Box("zone", {0, 0, 2}, {1, 1, 1}, true);
  Ball("ball", {0, 0, 20}, 1.0f);
  // One cast along +z from the origin. Expected distances run to the near face: the zone at z 2
  // with a half size of 0.5 is hit at 1.5, near at 4.5 and far at 9.5. The limit of 4 in the third
  // row stops just short of near.
  struct Case {
    float maxDistance;
    eng::LayerMask mask;
    eng::QueryTriggers triggers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {eng::Physics::kInfinity, eng::kAllLayers, eng::QueryTriggers::Collide, "zone", 1.5f},
      {eng::Physics::kInfinity, eng::kAllLayers, eng::QueryTriggers::Ignore, "near", 4.5f},
      {4.0f, eng::kAllLayers, eng::QueryTriggers::Ignore, nullptr, 0},
      {eng::Physics::kInfinity, ~eng::LayerBit(3), eng::QueryTriggers::Ignore, "far", 9.5f},
      {eng::Physics::kInfinity, eng::LayerBit(3), eng::QueryTriggers::Collide, "near", 4.5f},
      {eng::Physics::kInfinity, eng::LayerBit(5), eng::QueryTriggers::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    // A new hit for each row, so values from an earlier row can't pass for a result.
    eng::RaycastHit hit;
    const bool found =
        physics->Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found) << c.expected;
    EXPECT_EQ(hit.object->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // The ray starts at the origin and runs along z, so the z of the hit point equals the
    // distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
    EXPECT_EQ(hit.normal, glm::vec3(0, 0, -1));
  }
  eng::RaycastHit hit;
  ASSERT_TRUE(physics->Raycast({0, 0, 30}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.object->name(), "ball");
  // The ball's centre is at z 20 and its radius is 1, so a ray coming back from z 30 meets it at
  // 21, after 9 units.
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
  // Straight down from high above, as the sky probe casts; the start inside a volume misses it.
  ASSERT_TRUE(physics->Raycast({0, 100, 10}, {0, -1, 0}, hit, 200.0f));
  EXPECT_EQ(hit.object->name(), "far");
  // From the middle of far the ray gets to z 7, which is still short of near's back face at 5.5.
  EXPECT_FALSE(physics->Raycast({0, 0, 10}, {0, 0, -1}, hit, 3.0f));
}

TEST_F(PhysicsTest, RaycastSeesMovedCollidersAfterSyncOrStep) {
  SceneObject& o = Box("o", {0, 0, 5}, {1, 1, 1});
  eng::RaycastHit hit;
  // Hits before any frame has run: a new collider can be found by casts at once.
  ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, hit));
  o.transform().SetPosition({10, 0, 5});
  // No frame runs between the move and the cast, so this call alone has to bring the moved
  // collider to the ray cast.
  physics->SyncTransforms();
  EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 1}, hit));
  o.transform().SetPosition({0, 0, 8});
  // This time the step itself picks up the move, with no call to SyncTransforms. The near face is
  // then at 8 - 0.5 = 7.5.
  world.Frame(0.02f);
  ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
}

// The same pile twice gives the same positions, bit for bit; the second one comes to rest and
// sleeps until a shove at `shove` sends one body through it.
TEST_F(PhysicsTest, SameScriptGivesTheSameResult) {
  // One pile: its random seed, the number of boxes, how far they scatter sideways, the height of
  // the lowest one and how long it runs. With a shove of -1 no frame number matches and the pile
  // is left alone.
  struct Case {
    uint32_t seed;
    int bodies;
    float spread;
    float bottom;
    int frames;
    int shove;  // frame, or -1
  };
  const Case cases[] = {{7, 30, 1.0f, 2.0f, 100, -1}, {11, 20, 2.0f, 1.0f, 300, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    int asleep = 0;
    // Builds everything anew in a local world with the same seed, so the two runs share no state
    // and any difference must come from the simulation itself.
    auto simulate = [&](std::vector<glm::vec3>& out) {
      eng::MemoryStore s;
      eng::World w{s, c.seed};
      w.AddSystem(std::make_unique<eng::Physics>());
      SceneObject& g = w.CreateObject("g");
      g.AddComponent<BoxCollider>().size = {20, 1, 20};
      std::vector<Rigidbody*> bodies;
      for (int i = 0; i < c.bodies; ++i) {
        SceneObject& o = w.CreateObject("p");
        // Values in braces are evaluated from left to right, so x is drawn before z in both runs.
        // The boxes are 0.5 high and start 0.6 apart in height, so none overlap at the start.
        o.transform().SetPosition({w.random().Range(-c.spread, c.spread),
                                   c.bottom + 0.6f * static_cast<float>(i),
                                   w.random().Range(-c.spread, c.spread)});
        o.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        bodies.push_back(&o.AddComponent<Rigidbody>());
      }
      for (int f = 0; f < c.frames; ++f) {
        if (f == c.shove) {
          // Counted before the shove, which would wake the bodies it reaches.
          asleep = static_cast<int>(std::count_if(bodies.begin(), bodies.end(),
                                                  [](Rigidbody* b) { return b->IsSleeping(); }));
          bodies[0]->velocity = {0, 0, 8};
        }
        w.Frame(0.02f);
      }
      for (Rigidbody* b : bodies)
        out.push_back(b->transform().position());
    };
    std::vector<glm::vec3> a, b;
    simulate(a);
    simulate(b);
    // Exact equality of floats is meant here; a tolerance would hide a result that depends on
    // addresses or on the order of a container.
    EXPECT_EQ(a, b);
    for (const glm::vec3& p : a)
      EXPECT_GT(p.y, 0.0f);  // none fell through the ground
    if (c.shove >= 0) {
      // Makes sure the shove really hit a sleeping pile: at least 11 of the 20 boxes must have
      // been asleep.
      EXPECT_GT(asleep, c.bodies / 2);
    }
  }
}

TEST_F(PhysicsTest, WheelsCarryABodyAndDriveItForward) {
  Ground();
  SceneObject& car = world.CreateObject("car");
  car.transform().SetPosition({0, 1.0f, 0});
  car.AddComponent<BoxCollider>().size = {2, 0.5f, 4};
  Rigidbody& body = car.AddComponent<Rigidbody>();
  body.mass = 1000;
  // With rotation frozen the car can't tip over or turn, so the test covers only the lift and the
  // drive of the wheels.
  body.constraints = RigidbodyConstraints::FreezeRotation;
  std::vector<eng::WheelCollider*> wheels;
  for (glm::vec3 at : {glm::vec3(-1, 0, 1.5f), glm::vec3(1, 0, 1.5f), glm::vec3(-1, 0, -1.5f),
                       glm::vec3(1, 0, -1.5f)}) {
    // Each wheel is a child of the car, placed near a corner, and has no body of its own: it acts
    // on the Rigidbody of its parent.
    SceneObject& w = world.CreateObject("wheel", &car);
    w.transform().SetLocalPosition(at);
    wheels.push_back(&w.AddComponent<eng::WheelCollider>());
  }
  // Time for the springs to settle before the resting height is read.
  Run(2.0f);
  for (auto* w : wheels)
    EXPECT_TRUE(w->isGrounded());
  const float restY = car.transform().position().y;
  // The car's box is 0.5 high, so a car lying on the ground would have its centre at 0.25.
  EXPECT_GT(restY, 0.25f);  // held up by the springs, not lying on the ground
  EXPECT_LT(std::fabs(body.velocity.y), 0.1f);

  for (auto* w : wheels)
    w->motorTorque = 400;
  // The wheels get their torque only after the car has settled, so the distance covered is due to
  // the drive.
  Run(2.0f);
  EXPECT_GT(car.transform().position().z, 0.5f);
  eng::WheelHit hit;
  ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
  EXPECT_EQ(hit.collider->object().name(), "ground");
  glm::vec3 pos;
  glm::quat rot;
  wheels[0]->GetWorldPose(pos, rot);
  EXPECT_NEAR(pos.y, 0.5f, 0.05f);  // the wheel's centre sits a radius above the ground
}

// The car has no collider of its own, only the wheel could hold it up.
TEST_F(PhysicsTest, WheelsOnABodyWithoutAPositiveMassCarryNothingWithOneLogLine) {
  eng::Log::SetEcho(false);
  // Collects the log lines so that the test can count how often the message comes.
  eng::LogCapture capture;
  Ground();
  SceneObject& car = world.CreateObject("car");
  car.transform().SetPosition({0, 0.7f, 0});  // the wheel touches the ground at once
  Rigidbody& body = car.AddComponent<Rigidbody>();
  body.mass = 0;
  body.constraints = RigidbodyConstraints::FreezeRotation;
  SceneObject& w = world.CreateObject("wheel", &car);
  auto& wheel = w.AddComponent<eng::WheelCollider>();
  wheel.motorTorque = 400;
  Run(0.2f);
  EXPECT_FALSE(wheel.isGrounded());
  // A division by the zero mass would show here as an infinite or undefined height.
  EXPECT_TRUE(std::isfinite(car.transform().position().y));
  // Ten frames have run by now, so a single line shows that the message isn't repeated with each
  // step.
  EXPECT_EQ(capture.Count("Rigidbody on 'car': its wheels need a positive mass"), 1u);

  body.mass = 1000;  // a mass again: the wheel takes the load
  Run(0.5f);
  EXPECT_TRUE(wheel.isGrounded());
  EXPECT_EQ(capture.Count("its wheels need a positive mass"), 1u);
}

TEST_F(PhysicsTest, BodyAtRestFallsAsleepAndStaysExactlyStill) {
  Ground();
  Rigidbody& box = Body(Box("box", {0, 2, 0}, {1, 1, 1}));
  Rigidbody& ball = Body(Ball("ball", {3, 2, 0}, 0.25f));
  Rigidbody& restless = Body(Box("restless", {-3, 2, 0}, {1, 1, 1}));
  // With a threshold of zero this box never goes to sleep, even when it lies still like the other
  // two.
  restless.sleepThreshold = 0;
  Run(0.3f);
  EXPECT_FALSE(box.IsSleeping());  // still falling
  Run(2.0f);
  EXPECT_TRUE(box.IsSleeping());
  EXPECT_TRUE(ball.IsSleeping());
  EXPECT_FALSE(restless.IsSleeping());
  // The box that can't sleep is the one left awake; the ground has no body and isn't counted.
  EXPECT_EQ(physics->awakeBodyCount(), 1);
  const glm::vec3 at = box.transform().position();
  EXPECT_NEAR(at.y, 0.5f, 0.01f);
  // Sleep sets the speed to exactly zero, it isn't merely small. The position compared further
  // down is exact for the same reason: a sleeper doesn't creep.
  EXPECT_EQ(box.velocity, glm::vec3(0.0f));
  Run(2.0f);
  EXPECT_EQ(box.transform().position(), at);
  EXPECT_TRUE(box.IsSleeping());
}

// An awake mover reaching a sleeper wakes it, and both hear the contact as they would awake.
TEST_F(PhysicsTest, MoverReachingSleepingStackWakesItAndTheStackReacts) {
  // The three ways to arrive: a body moved by its own velocity, a kinematic one moved by its
  // transform, and a kinematic trigger.
  struct Case {
    const char* mover;
    bool kinematic;
    bool trigger;
  };
  const Case cases[] = {{"ball", false, false}, {"digger", true, false}, {"zone", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mover);
    SceneObject& ground = Ground();
    std::vector<Rigidbody*> stack;
    for (int i = 0; i < 3; ++i)
      stack.push_back(&Body(Box("box" + std::to_string(i), {0, 0.5f + 1.0f * i, 0}, {1, 1, 1})));
    Run(1.5f);
    for (Rigidbody* b : stack)
      ASSERT_TRUE(b->IsSleeping());
    // Drops the events of the stack settling, so only those of the mover are counted.
    Take();

    SceneObject& mover = Box(c.mover, {-3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, c.trigger);
    Rigidbody& pusher = Body(mover);
    pusher.isKinematic = c.kinematic;
    pusher.useGravity = false;
    // At 6 units per second the ball moves 0.12 a frame, the same distance the kinematic movers
    // are set forward by hand. The gap between the mover's front at -2.75 and box0's face at -0.5
    // is 2.25, so the contact comes at the 19th of the 25 frames.
    pusher.velocity = {6, 0, 0};
    for (int i = 0; i < 25; ++i) {
      if (c.kinematic)
        mover.transform().SetPosition({-3 + 0.12f * static_cast<float>(i + 1), 0.5f, 0});
      world.Frame(0.02f);
    }
    const Log events = Take();
    const std::string hit = c.trigger ? "box0 enter " : "box0 hit ";
    // Looks at what the sleeper itself heard, and that it heard it only once.
    EXPECT_EQ(std::count(events.begin(), events.end(), hit + c.mover), 1);
    EXPECT_FALSE(stack[0]->IsSleeping());
    if (!c.trigger) {
      EXPECT_GT(stack[0]->transform().position().x, 0.05f);  // pushed along
    } else {
      EXPECT_EQ(stack[0]->transform().position().x, 0.0f);  // a trigger pushes nothing
    }
    for (Rigidbody* b : stack)
      world.Destroy(b->object());
    world.Destroy(mover);
    world.Destroy(ground);
    // Lets the objects go before the next row builds its stack in the same place, then drops the
    // events this caused.
    Run(0.04f);
    Take();
  }
}

// Every public change to a sleeper's motion, pose or volume wakes it.
TEST_F(PhysicsTest, ChangesToASleepingBodyWakeIt) {
  // A named change applied to one sleeping body. The lambdas capture nothing, so a plain function
  // pointer holds them.
  struct Case {
    const char* what;
    void (*change)(Rigidbody&);
  };
  const Case cases[] = {
      {"force",
       [](Rigidbody& b) {
         b.AddForce({0, 0, 300});
       }},
      {"torque",
       [](Rigidbody& b) {
         b.AddTorque({0, 5, 0});
       }},
      {"velocity",
       [](Rigidbody& b) {
         b.velocity = {0, 0, 1};
       }},
      {"moved",
       [](Rigidbody& b) {
         b.transform().SetPosition(b.transform().position() + glm::vec3(0, 1, 0));
       }},
      {"constraints", [](Rigidbody& b) { b.constraints = RigidbodyConstraints::FreezeRotation; }},
      {"kinematic", [](Rigidbody& b) { b.isKinematic = true; }},
      {"resized",
       [](Rigidbody& b) {
         b.object().GetComponent<BoxCollider>()->size = {1, 2, 1};
       }},
      {"new collider", [](Rigidbody& b) { b.object().AddComponent<SphereCollider>(); }},
      {"woken", [](Rigidbody& b) { b.WakeUp(); }},
  };
  Ground();
  std::vector<Rigidbody*> bodies;
  // One box for each row, 3 units apart, from x -12 to 12 for the nine rows. The gaps keep a
  // change to one box from waking its neighbour, and the ground reaches far enough to carry them
  // all.
  for (size_t i = 0; i < std::size(cases); ++i)
    bodies.push_back(&Body(Box("b", {3.0f * static_cast<float>(i) - 12.0f, 0.5f, 0}, {1, 1, 1})));
  Run(1.0f);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_TRUE(bodies[i]->IsSleeping());
    // All changes are made before a single frame runs, so that one step has to notice every one of
    // them.
    cases[i].change(*bodies[i]);
  }
  world.Frame(0.02f);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_FALSE(bodies[i]->IsSleeping());
  }
}

// A shelf without a body, moved only through its parent: set to where it already is, nothing
// wakes; moved away, the sleeper on it falls and casts find the shelf where it went.
TEST_F(PhysicsTest, ACollidersParentMovingIsSeenAtTheNextStep) {
  SceneObject& stand = world.CreateObject("stand");
  SceneObject& shelf = world.CreateObject("shelf", &stand);
  // Puts the shelf's top at y 0, so the ball of radius 0.5 starts out resting on it with its
  // centre at 0.5.
  shelf.transform().SetLocalPosition({0, -0.5f, 0});
  shelf.AddComponent<BoxCollider>().size = {4, 1, 4};
  Rigidbody& ball = Body(Ball("ball", {0, 0.5f, 0}, 0.5f));
  Run(1.0f);
  ASSERT_TRUE(ball.IsSleeping());
  // Writes the values the transform already has. A check that only asked whether a setter was
  // called would wake the ball here.
  stand.transform().SetPosition({0, 0, 0});
  stand.transform().SetLocalScale({1, 1, 1});
  world.Frame(0.02f);
  EXPECT_TRUE(ball.IsSleeping());
  // The shelf is 4 wide and now spans x 8 to 12, leaving nothing under the ball at x 0.
  stand.transform().SetPosition({10, 0, 0});
  Run(1.0f);
  EXPECT_LT(ball.transform().position().y, -1.0f);
  eng::RaycastHit hit;
  ASSERT_TRUE(physics->Raycast({10, 5, 0}, {0, -1, 0}, hit));
  // Compares addresses, so the hit has to be the child that carries the collider and not its
  // parent.
  EXPECT_EQ(&hit.collider->object(), &shelf);
}

// Set to where it already is, a sleeper stays asleep: one that came to rest, and one put to sleep
// while it was still falling.
TEST_F(PhysicsTest, ASleeperSetToWhereItIsStaysAsleep) {
  Ground();
  Rigidbody& rested = Body(Box("rested", {0, 0.5f, 0}, {1, 1, 1}));
  Rigidbody& held = Body(Box("held", {5, 3, 0}, {1, 1, 1}));
  // Keeps it in the air while the other box comes to rest; a kinematic body doesn't fall.
  held.isKinematic = true;
  Run(1.0f);
  ASSERT_TRUE(rested.IsSleeping());
  held.isKinematic = false;
  world.Frame(0.02f);  // falls one step
  // Put to sleep in the middle of its fall, right after a step in which it moved.
  held.Sleep();
  for (Rigidbody* body : {&rested, &held}) {
    eng::Transform& t = body->transform();
    t.SetPositionAndRotation(t.position(), t.rotation());
  }
  // Read after the setter and before the frame, so the exact comparison below shows that the step
  // added nothing.
  const glm::vec3 heldAt = held.transform().position();
  world.Frame(0.02f);
  EXPECT_TRUE(rested.IsSleeping());
  EXPECT_TRUE(held.IsSleeping());
  EXPECT_EQ(held.transform().position(), heldAt);
}

// A thin platform without a body, moved once by hand under a sleeper: the box wakes in the
// step's second round, and afterwards nothing moves the platform, so it neither drags the box
// nor makes the steps it no longer moves in take sub-steps.
TEST_F(PhysicsTest, APlatformMovedOnceUnderASleeperLeavesNoSpeedBehind) {
  // The platform is 0.02 thick and its top lies at y 0. It is moved 0.5 in one frame, which
  // amounts to 25 units per second, so a speed left over by mistake would be easy to see.
  SceneObject& platform = Box("platform", {0, -0.01f, 0}, {10, 0.02f, 10});
  Rigidbody& box = Body(Box("box", {0, 0.5f, 0}, {1, 1, 1}));
  Run(1.0f);
  ASSERT_TRUE(box.IsSleeping());
  platform.transform().SetPosition({0.5f, -0.01f, 0});
  world.Frame(0.02f);
  // Taken after the step with the move, in which the box may still be carried along; from here on
  // it has to stay where it is.
  const float x = box.transform().position().x;
  world.Frame(0.02f);
  EXPECT_FALSE(box.IsSleeping());
  // With the box awake and nothing moving fast, the step isn't divided any further.
  EXPECT_EQ(physics->lastSubSteps(), 1);
  Run(1.0f);
  // Carried on at 25 units per second, the box would be far away after this second.
  EXPECT_NEAR(box.transform().position().x, x, 0.05f);
}

// A marker moved by hand out of a zone in a step where the sleeper on it wakes: it still
// leaves the zone.
TEST_F(PhysicsTest, LeavingATriggerInAStepWhereASleeperWakesIsHeard) {
  Ground();
  Box("zone", {0, 1, 0}, {4, 2, 4}, true);
  SceneObject& marker = Box("marker", {0, 1, 0}, {1, 1, 1});
  // The marker's top is at 1.5, so the box of half height 0.5 rests on it from the start, and
  // pulling the marker away wakes it.
  Rigidbody& box = Body(Box("box", {0, 2, 0}, {1, 1, 1}));
  Run(1.0f);
  ASSERT_TRUE(box.IsSleeping());
  Take();
  marker.transform().SetPosition({10, 1, 0});
  world.Frame(0.02f);
  // This local hides the fixture's log, which Take has just emptied. The test searches for one
  // line instead of comparing the whole list, since the waking box may add events of its own.
  const Log log = Take();
  EXPECT_NE(std::find(log.begin(), log.end(), "marker exit zone"), log.end())
      << ::testing::PrintToString(log);
}

TEST_F(PhysicsTest, ASleeperFallsThroughAFloorMadeATrigger) {
  SceneObject& floor = Ground();
  Rigidbody& box = Body(Box("box", {0, 0.5f, 0}, {1, 1, 1}));
  Run(1.0f);
  ASSERT_TRUE(box.IsSleeping());
  // The collider stays where it is and stays enabled; only its solidity changes, and that alone
  // must wake the box resting on it.
  floor.GetComponent<BoxCollider>()->isTrigger = true;
  Run(0.5f);
  EXPECT_LT(box.transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, SleepHoldsABodyUntilSomethingLeavesUnderIt) {
  Ground();
  SceneObject& low = Box("low", {0, 0.5f, 0}, {1, 1, 1});
  Rigidbody& lowBody = Body(low);
  Rigidbody& top = Body(Box("top", {0, 1.5f, 0}, {1, 1, 1}));
  Rigidbody& held = Body(Box("held", {5, 3, 0}, {1, 1, 1}));
  // Called before the first frame, so the box never starts to fall.
  held.Sleep();  // asleep in mid air, as a level might place it
  Run(1.5f);
  ASSERT_TRUE(lowBody.IsSleeping());
  ASSERT_TRUE(top.IsSleeping());
  // Exactly its starting point after 75 frames, although nothing supports it.
  EXPECT_EQ(held.transform().position(), glm::vec3(5, 3, 0));

  // The lower box disappears from under the upper one, and a single frame must be enough to wake
  // it.
  low.SetActive(false);
  world.Frame(0.02f);
  EXPECT_FALSE(top.IsSleeping());
  held.WakeUp();
  Run(1.5f);
  // Both fall to the ground now: top takes the place low had, and held drops once it is woken by
  // hand.
  EXPECT_NEAR(top.transform().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(held.transform().position().y, 0.5f, 0.01f);
}

// A pooled bomb inside a trigger zone, switched off and on again as pools do: once the lists have
// grown, neither its body's colliders nor the trigger contacts it ends cost an allocation.
TEST_F(PhysicsTest, APooledBodySwitchedOffAndOnAgainAllocatesNothing) {
  // A negative count marks a build without the counter, where the comparison at the end would mean
  // nothing.
  if (eng::HeapAllocations() < 0) GTEST_SKIP() << "this build does not count allocations";
  // The objects are built by hand because Box and Ball attach a Recorder, whose strings and log
  // would allocate in each round.
  SceneObject& zone = world.CreateObject("zone");
  auto& area = zone.AddComponent<BoxCollider>();
  area.size = {4, 4, 4};
  area.isTrigger = true;
  SceneObject& bomb = world.CreateObject("bomb");
  bomb.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
  SceneObject& fuse = world.CreateObject("fuse");
  // As a child of the bomb, the fuse goes off and on with it, so the body has two colliders to
  // give up and take back.
  fuse.transform().SetParent(&bomb.transform());
  fuse.AddComponent<SphereCollider>().radius = 0.2f;
  bomb.AddComponent<Rigidbody>().useGravity = false;
  // Five frames inside the zone, then two switched off so the contacts end. It leaves the bomb on,
  // so the next round starts with new contacts.
  auto round = [&] {
    Run(0.1f);
    bomb.SetActive(false);
    Run(0.04f);
    bomb.SetActive(true);
  };
  round();
  // Two rounds to warm up, in which lists may still grow; only the five after them are counted.
  round();
  const long before = eng::HeapAllocations();
  for (int i = 0; i < 5; ++i)
    round();
  EXPECT_EQ(eng::HeapAllocations() - before, 0);
}

}  // namespace

// Whatever happens to a sleeper's support, it ends where it would have ended awake.
TEST_F(PhysicsTest, ASleeperEndsWhereItWouldAwakeWhateverItsSupportDoes) {
  // One thing that can happen to the support. The world is passed along for the row that destroys
  // it.
  struct Case {
    const char* what;
    bool sphere;
    void (*change)(eng::World&, SceneObject&);
  };
  const Case cases[] = {
      {"size cut", false,
       [](eng::World&, SceneObject& s) {
         s.GetComponent<BoxCollider>()->size = {2, 0.2f, 2};
       }},
      {"radius shrunk", true,
       [](eng::World&, SceneObject& s) { s.GetComponent<SphereCollider>()->radius = 0.3f; }},
      {"scaled to 0.01", false,
       [](eng::World&, SceneObject& s) { s.transform().SetLocalScale(glm::vec3(0.01f)); }},
      {"moved away", false,
       [](eng::World&, SceneObject& s) {
         s.transform().SetPosition({10, 1.5f, 0});
       }},
      {"made a trigger", false,
       [](eng::World&, SceneObject& s) { s.GetComponent<BoxCollider>()->isTrigger = true; }},
      {"collider disabled", false,
       [](eng::World&, SceneObject& s) { s.GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"deactivated", false, [](eng::World&, SceneObject& s) { s.SetActive(false); }},
      {"destroyed", false, [](eng::World& w, SceneObject& s) { w.Destroy(s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Final positions by run: index 0 with the box kept awake, index 1 with it asleep when the
    // support changes.
    glm::vec3 ends[2];
    for (int sleeping = 0; sleeping < 2; ++sleeping) {
      // Each run gets its own store and world; the fixture's world isn't used in this test.
      eng::MemoryStore scratchStore;
      eng::World scene{scratchStore};
      scene.AddSystem(std::make_unique<eng::Physics>());
      SceneObject& ground = scene.CreateObject("ground");
      ground.transform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<BoxCollider>().size = {40, 1, 40};
      SceneObject& support = scene.CreateObject("support");
      // Either shape has its top at y 2: the sphere at 1 with radius 1, the slab at 1.5 with a
      // half height of 0.5. The support has no body, so it stays there without resting on the
      // ground.
      support.transform().SetPosition({0, c.sphere ? 1.0f : 1.5f, 0});
      if (c.sphere) {
        support.AddComponent<SphereCollider>().radius = 1.0f;
      } else {
        support.AddComponent<BoxCollider>().size = {2, 1, 2};
      }
      SceneObject& box = scene.CreateObject("box");
      box.transform().SetPosition({0, 2.5f, 0});
      box.AddComponent<BoxCollider>();
      Rigidbody& body = box.AddComponent<Rigidbody>();
      // The threshold is the one setting that differs between the two runs; zero keeps the box
      // awake throughout.
      body.sleepThreshold = sleeping ? 0.05f : 0.0f;
      for (int i = 0; i < 50; ++i)
        scene.Frame(0.02f);
      // Without this check the two runs could turn out alike, both awake or both asleep, and the
      // comparison would prove nothing.
      ASSERT_EQ(body.IsSleeping(), sleeping == 1);
      c.change(scene, support);
      // Nine seconds, so that the box has time to fall and settle before its place is read.
      for (int i = 0; i < 450; ++i)
        scene.Frame(0.02f);
      ends[sleeping] = box.transform().position();
    }
    EXPECT_LT(glm::length(ends[1] - ends[0]), 1e-4f)
        << "awake " << ::testing::PrintToString(ends[0].y) << ", sleeping "
        << ::testing::PrintToString(ends[1].y);
  }
}
