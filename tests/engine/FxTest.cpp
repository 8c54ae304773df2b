/*
 * Checks particle emission, materials, the sky's colours and the play time of sounds, in a world
 * built afresh for each test. The tests set public fields on components, step game time with
 * Frames, then read counts, colours or states back. Order matters: start colour and speed count
 * only for particles emitted afterwards, and emission by rate shows only once time has passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/AudioSource.h"
#include "engine/fx/Material.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/RenderSettings.h"
#include "engine/store/MemoryStore.h"

namespace {

class FxTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Log::SetEcho(false); }
  // An eighth of a second is exact in binary floating point, so eight frames add up to exactly one
  // second and the expected counts need no tolerance.
  void Frames(int n, float dt = 0.125f) {
    for (int i = 0; i < n; ++i)
      world.Frame(dt);
  }
  // At 8 a second a default frame emits one particle. A life of 100 s outlasts the frames the
  // tests run, so the count equals what was emitted unless a test shortens the life.
  eng::ParticleSystem& Dust() {
    auto& ps = world.CreateObject("Dust").AddComponent<eng::ParticleSystem>();
    ps.rateOverTime = 8;
    ps.startLifetime = eng::MinMaxFloat::Constant(100);
    return ps;
  }

  // The world is built on the store, so the store is declared first and destroyed last.
  eng::MemoryStore store;
  eng::World world{store};
};

TEST_F(FxTest, EmissionFollowsTheRateOverGameTime) {
  eng::ParticleSystem& ps = Dust();
  EXPECT_TRUE(ps.isEmitting());
  Frames(8);  // one second at 8 per second
  EXPECT_EQ(ps.particleCount(), 8);
  ps.rateOverTime = 30;
  Frames(4);  // half a second at 30: 15
  EXPECT_EQ(ps.particleCount(), 23);
  // 3 per second over 1/8 s frames: the fractions carry over.
  ps.rateOverTime = 3;
  Frames(8);
  EXPECT_EQ(ps.particleCount(), 26);

  ps.Stop();
  EXPECT_FALSE(ps.isEmitting());
  Frames(8);
  EXPECT_EQ(ps.particleCount(), 26);
  EXPECT_TRUE(ps.isPlaying());  // live particles run on
  ps.Play();
  Frames(1);
  EXPECT_EQ(ps.particleCount(), 26);  // 3 x 1/8 s is under one
}

TEST_F(FxTest, EmitAddsAtOnceUpToTheCapAndParticlesDieWithAge) {
  eng::ParticleSystem& ps = Dust();
  // Stopping ends only the emission by rate. Emit still works, so the counts below come from the
  // two calls alone.
  ps.Stop();
  ps.maxParticles = 20;
  ps.startLifetime = eng::MinMaxFloat::Constant(0.5f);
  ps.Emit(5);
  EXPECT_EQ(ps.particleCount(), 5);
  ps.Emit(50);
  EXPECT_EQ(ps.particleCount(), 20);
  // Three frames are 0.375 s of the 0.5 s life; the fourth reaches it exactly, and all 20 die
  // together.
  Frames(3);
  EXPECT_EQ(ps.particleCount(), 20);
  Frames(1);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(FxTest, AHugeStepOrRateFillsThePoolAtMostAndABrokenClockEmitsNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float rate, dt;
    int maxParticles, count;
  } cases[] = {
      {8, 1e30f, 50, 50},       // a thousand-year frame
      {1e30f, 0.125f, 50, 50},  // a rate beyond any int
      {inf, 0.125f, 50, 0},     // no rate at all
      {8, inf, 50, 0},          // nor a frame time
      {8, std::nanf(""), 50, 0},
      {8, -1, 50, 0},
      {1e30f, 0.125f, 2000000000, 100000},  // the engine's own limit on the pool
  };
  // Each row gets a fresh system, as particles left from the row before would hide what this step
  // emits.
  for (const auto& c : cases) {
    eng::ParticleSystem& ps = Dust();
    ps.rateOverTime = c.rate;
    ps.maxParticles = c.maxParticles;
    // Simulate steps this one system, so the odd frame times do not go through the world to the
    // systems of earlier rows.
    ps.Simulate(c.dt);
    EXPECT_EQ(ps.particleCount(), c.count) << c.rate << " a second over " << c.dt << " s";
    // The largest int is more than the room left, and added to a count above zero it would
    // overflow. The pool must simply fill up, also in the rows where the step emitted nothing.
    ps.Emit(std::numeric_limits<int>::max());
    EXPECT_EQ(ps.particleCount(), ps.capacity());
  }
}

TEST_F(FxTest, ParticlesTakeStartSpeedAndColourWhenEmitted) {
  eng::ParticleSystem& ps = Dust();
  ps.Stop();
  // Without a cone the particles leave along one line, here z: 4 units a second for 0.25 s takes
  // particle 0 to z 1, while y stays at the emitter's 1.
  ps.coneAngle = 0;
  ps.startSpeed = eng::MinMaxFloat::Constant(4);
  ps.transform().SetPosition({0, 1, 0});
  ps.Emit(1);
  ps.startColor = {1, 1, 1, 0};  // only new particles turn transparent
  ps.startSpeed = eng::MinMaxFloat::Range(2, 4);
  ps.Emit(50);
  Frames(2);  // 0.25 s
  EXPECT_NEAR(ps.particle(0).position.z, 1.0f, 1e-4);
  EXPECT_NEAR(ps.particle(0).position.y, 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(ps.particle(0).color.a, 1);
  // Particle 0 was emitted before the colour and speed changed, so this check starts at 1.
  for (int i = 1; i < ps.particleCount(); ++i) {
    EXPECT_FLOAT_EQ(ps.particle(i).color.a, 0);
    const float speed = glm::length(ps.particle(i).velocity);
    EXPECT_GE(speed, 2 - 1e-4);
    EXPECT_LE(speed, 4 + 1e-4);
  }
  // The bounds are read and written: halving them halves the next particles' speeds.
  ps.startSpeed.min /= 2;
  ps.startSpeed.max /= 2;
  EXPECT_FLOAT_EQ(ps.startSpeed.max, 2);
  // The last valid index is the count minus one, so the count itself must throw.
  EXPECT_THROW(ps.particle(ps.particleCount()), eng::IndexOutOfRange);
}

TEST_F(FxTest, MaterialPropertiesRoundTripAndCopyOnWrite) {
  auto rope = std::make_shared<eng::Material>("Rope");
  rope->SetColor("_Color", {1, 0, 0, 1});
  rope->SetTextureOffset("_MainTex", {0, 2.5f});
  EXPECT_EQ(rope->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(rope->mainTextureOffset(), glm::vec2(0, 2.5f));
  // A property that was never set reads as zeros instead of failing.
  EXPECT_EQ(rope->GetColor("_Missing"), glm::vec4(0));
  EXPECT_EQ(rope->GetTextureOffset("_BumpMap"), glm::vec2(0));

  auto& a = world.CreateObject("A").AddComponent<eng::MeshRenderer>();
  auto& b = world.CreateObject("B").AddComponent<eng::MeshRenderer>();
  a.SetSharedMaterial(rope);
  b.SetSharedMaterial(rope);
  // Asking for material() gives the renderer a copy of its own, which sharedMaterial() returns
  // from then on. The rope, still used by b, keeps its offset of 2.5.
  a.material().SetTextureOffset("_MainTex", {0, 7});
  EXPECT_EQ(a.material().GetTextureOffset("_MainTex"), glm::vec2(0, 7));
  EXPECT_EQ(a.sharedMaterial()->GetTextureOffset("_MainTex"), glm::vec2(0, 7));
  EXPECT_EQ(b.sharedMaterial()->GetTextureOffset("_MainTex"), glm::vec2(0, 2.5f));
  EXPECT_EQ(rope->GetTextureOffset("_MainTex"), glm::vec2(0, 2.5f));
  // The copy also brought along the properties that were not written since.
  EXPECT_EQ(a.material().GetColor("_Color"), glm::vec4(1, 0, 0, 1));

  // A copy of a renderer with its own material asks for its own again.
  auto& c = world.Instantiate(a.object()).GetComponent<eng::MeshRenderer>()->material();
  c.SetColor("_Color", {0, 1, 0, 1});
  EXPECT_EQ(a.material().GetColor("_Color"), glm::vec4(1, 0, 0, 1));

  // A renderer without a material gets a default one to write on.
  auto& bare = world.CreateObject("C").AddComponent<eng::MeshRenderer>();
  bare.material().SetColor({0, 0, 1, 1});
  EXPECT_EQ(bare.sharedMaterial()->color(), glm::vec4(0, 0, 1, 1));
}

TEST_F(FxTest, SkyMaterialAndColourEquality) {
  eng::RenderSettings& settings = world.AddSystem(std::make_unique<eng::RenderSettings>());
  eng::Material& sky = settings.sky();
  EXPECT_TRUE(sky.HasColor("_Color1"));
  EXPECT_TRUE(sky.HasColor("_Color2"));
  sky.SetColor("_Color1", {0.2f, 0.3f, 0.4f, 1});
  EXPECT_TRUE(eng::ColorsEqual(settings.sky().GetColor("_Color1"), {0.2f, 0.3f, 0.4f, 1}));
  // The tolerance lies between these two cases: 0.000005 apart in one channel is equal, 0.00002
  // apart is not.
  EXPECT_TRUE(eng::ColorsEqual({0.2f, 0.3f, 0.4f, 1}, {0.2f + 5e-6f, 0.3f, 0.4f, 1}));
  EXPECT_FALSE(eng::ColorsEqual({0.2f, 0.3f, 0.4f, 1}, {0.2f + 2e-5f, 0.3f, 0.4f, 1}));
  // With the skybox cleared, sky() must still hand out a material that has the sky's colours.
  settings.skybox = nullptr;
  EXPECT_TRUE(settings.sky().HasColor("_Color1"));
}

TEST_F(FxTest, AudioSourcePlaysForItsLengthAtItsPitch) {
  auto& engine = world.CreateObject("Engine").AddComponent<eng::AudioSource>();
  EXPECT_TRUE(engine.isPlaying());  // plays on awake
  // No mixer is in this world, so the source has to keep the play time itself. The new pitch acts
  // on the sound already playing: three frames cover 0.75 s of the clip, and the fourth reaches
  // its end.
  engine.pitch = 2;
  Frames(3);
  EXPECT_TRUE(engine.isPlaying());
  Frames(1);  // 0.5 s at double speed ends a 1 s clip
  EXPECT_FALSE(engine.isPlaying());
  engine.loop = true;
  engine.Play();
  // The pitch is still 2, so ten frames are 2.5 s of sound and the clip has gone round twice.
  Frames(10);
  EXPECT_TRUE(engine.isPlaying());
  engine.SetEnabled(false);
  EXPECT_FALSE(engine.isPlaying());
}

}  // namespace
