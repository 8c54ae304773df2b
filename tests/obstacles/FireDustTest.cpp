/*
 * Checks how long fires and dust clouds stay on the track once they are triggered or left behind
 * by the car. Each test places its objects before f.Start(), then calls OnTriggerEntry by hand
 * with a tagged visitor or just lets time run. Durations are bracketed: the object must still be
 * active shortly before the expected moment and inactive shortly after it.
 */
#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/obstacles/DustDestroy.h"
#include "game/obstacles/Firee.h"
#include "tests/car/CarFixture.h"

namespace {

using cartest::CarFixture;

// The car rests at local z 10 on the track; fires and dust stand on the same track.
struct Scenery {
  Scenery() { f.Build(); }
  game::Firee& Fire(float z, float size = 2.0f) {
    eng::SceneObject& o = f.Child(*f.track, "Fire");
    o.transform().SetLocalPosition({0.0f, 0.0f, z});
    o.transform().SetLocalScale(glm::vec3(size));
    o.AddComponent<eng::BoxCollider>().isTrigger = true;
    return o.AddComponent<game::Firee>();
  }
  game::DustDestroy& Dust(float z) {
    eng::SceneObject& o = f.Child(*f.track, "Dust");
    o.transform().SetLocalPosition({0.0f, 0.0f, z});
    o.AddComponent<eng::BoxCollider>().isTrigger = true;
    auto& dust = o.AddComponent<game::DustDestroy>();
    dust.ps = &o.AddComponent<eng::ParticleSystem>();
    return dust;
  }
  // Carries a tag into a direct OnTriggerEntry call, so no overlap has to be simulated.
  eng::Collider& Visitor(const std::string& tag) {
    eng::SceneObject& o = f.world.CreateObject("Visitor");
    o.SetTag(tag);
    return o.AddComponent<eng::BoxCollider>();
  }
  // Runs to `t` seconds after the first frame, in steps of 0.05 s.
  void RunFor(float seconds) { f.Frames(static_cast<int>(seconds / 0.05f + 0.5f), 0.05f); }

  CarFixture f;
};

TEST(FireTest, ShrinksOneUnitASecondPerFireTriggerLoop) {
  struct Case {
    bool second;
    float stillOn, off;
  };
  // A fire of size 2 losing 1 a second is out at 2.0 s. With a second entry after 1 s, the
  // remaining 1 goes at 2 a second, so it is out at 1.5 s.
  for (const Case c : {Case{false, 1.9f, 2.1f}, Case{true, 1.4f, 1.6f}}) {
    Scenery s;
    game::Firee& fire = s.Fire(30.0f);
    s.f.Start();
    EXPECT_FLOAT_EQ(fire.scale, 2.0f);
    fire.OnTriggerEntry(s.Visitor("FireTrigger"));
    float t = 0.0f;
    if (c.second) {
      s.RunFor(1.0f);
      t = 1.0f;
      EXPECT_NEAR(fire.transform().localScale().y, 1.0f, 1e-3f);
      fire.OnTriggerEntry(s.Visitor("FireTrigger"));
    }
    s.RunFor(c.stillOn - t);
    EXPECT_TRUE(fire.object().activeSelf()) << (c.second ? "two" : "one") << " loops";
    s.RunFor(c.off - c.stillOn);
    EXPECT_FALSE(fire.object().activeSelf()) << (c.second ? "two" : "one") << " loops";
  }
}

TEST(FireTest, AnyEntryPutsOutAFireNearOrBehindTheCar) {
  // With the car at 10, a fire 3 ahead goes out and one 3.5 ahead stays; the one at 4 is behind
  // the car.
  for (auto [z, stays] : {std::pair{13.0f, false}, {13.5f, true}, {4.0f, false}}) {
    Scenery s;
    game::Firee& fire = s.Fire(z);
    s.f.Start();
    fire.OnTriggerEntry(s.Visitor("Untagged"));
    EXPECT_TRUE(fire.object().activeSelf()) << "waits for the end of the frame";
    s.f.Frames(1);
    EXPECT_EQ(fire.object().activeSelf(), stays) << "fire at " << z;
    EXPECT_FLOAT_EQ(fire.scale, 2.0f) << "only a FireTrigger shrinks it";
  }
}

TEST(DustTest, ClearedDustFadesAndGoesOffFiveSecondsLater) {
  Scenery s;
  game::DustDestroy& dust = s.Dust(30.0f);
  s.f.Start();
  dust.OnTriggerEntry(s.Visitor("Player"));
  EXPECT_EQ(dust.ps->startColor, glm::vec4(1.0f)) << "other tags do nothing";
  dust.OnTriggerEntry(s.Visitor("dustdestroyer"));
  // Only alpha drops to 0; the colour stays white.
  EXPECT_EQ(dust.ps->startColor, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  EXPECT_FALSE(dust.object().GetComponent<eng::Collider>()->enabled());
  // The checks fall 4.9 s and 5.1 s after the entry, one on each side of the 5 s limit.
  s.RunFor(4.9f);
  EXPECT_TRUE(dust.object().activeSelf());
  s.RunFor(0.2f);
  EXPECT_FALSE(dust.object().activeSelf());
}

TEST(DustTest, DustBehindTheCarGoesOffOneSecondIntoTheLevel) {
  Scenery s;
  game::DustDestroy& behind = s.Dust(5.0f);
  game::DustDestroy& ahead = s.Dust(30.0f);
  s.f.Start();
  s.RunFor(0.9f);
  EXPECT_TRUE(behind.object().activeSelf());
  s.RunFor(0.2f);
  EXPECT_FALSE(behind.object().activeSelf());
  // No trigger is touched in this test; 4.1 s in, the dust ahead of the car is still on, so the
  // early removal depends on position.
  s.RunFor(3.0f);
  EXPECT_TRUE(ahead.object().activeSelf());
}

}  // namespace
