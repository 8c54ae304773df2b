/*
 * Runs the whole game headless and checks the feedback a player gets for handling an upgrader:
 * lift, shadow, car glow, sound and haptic pulses. Scenario lines are parsed and stepped in frames
 * of 1/60 s, while the mixer's sink appends its samples to mix. The tests note the pulse count and
 * mix length before an action and compare them after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/AudioMixer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/board/Upgrader.h"
#include "game/flow/SavedState.h"
#include "game/presentation/CarJuice.h"
#include "game/presentation/UpgraderJuice.h"
#include "game/scenes/GameSetup.h"
#include "game/services/Haptics.h"

namespace game {
namespace {

// The real game headless, its mix recorded frame by frame, driven by scenario lines.
struct JuiceGame {
  eng::MemoryStore store;
  eng::World world{store};
  eng::Scenario scenario;
  std::vector<int16_t> mix;

  explicit JuiceGame(bool soundOn = true) {
    eng::Log::SetEcho(false);
    InstallGame(world, scenario, eng::Options{});
    // Written before scene 0 loads, so the game starts with the setting in place.
    Write(store, saved::soundOn, soundOn ? 1 : 0);
    world.GetSystem<eng::AudioMixer>()->sink = [this](const int16_t* s, int n) {
      mix.insert(mix.end(), s, s + n);
    };
    world.LoadSceneNow(0);
    Run("frames 2\ncheck-scene 3\nseconds 1.6\n");
  }
  // Shuts down while mix still exists: declared after world, mix is destroyed before it, and the
  // sink writes to it.
  ~JuiceGame() { world.Shutdown(); }

  // The ASSERT macros need a void function, which the constructor is not. A failed one ends only
  // this call; the test itself carries on, marked as failed.
  void Run(const std::string& lines) {
    ASSERT_EQ(scenario.Parse(lines, "juice"), "");
    const int code = scenario.Drive(
        world,
        [this](long n) {
          for (long i = 0; i < n; ++i)
            world.Frame(1.0f / 60.0f);
        },
        1.0f / 60.0f);
    ASSERT_EQ(code, 0) << lines;
  }
  // The loudest sample mixed since `from`.
  int Peak(size_t from) const {
    // Stays 0 when nothing was mixed since from, so a check for silence also needs proof that mix
    // grew.
    int p = 0;
    for (size_t i = from; i < mix.size(); ++i)
      p = std::max(p, std::abs(static_cast<int>(mix[i])));
    return p;
  }
  int pulses() { return world.GetSystem<Haptics>()->pulses(); }
};

TEST(JuiceTest, AHeldUpgraderLiftsOverItsShadowTheCarLightsUpAndTheFitIsHeardAndFelt) {
  JuiceGame g;
  g.Run("board-buy\nframes 2\n");
  eng::SceneObject* item = g.world.FindPath("Board/Dock2/Upgrader(Clone)");
  ASSERT_NE(item, nullptr);
  auto* feel = item->GetComponent<UpgraderJuice>();
  auto* car = g.world.FindObjectOfType<CarJuice>();
  ASSERT_TRUE(feel && car);
  const glm::vec3 box = item->GetComponent<eng::BoxCollider>()->size;
  EXPECT_EQ(feel->lift(), 0.0f);
  EXPECT_FALSE(feel->shadow->activeSelf());

  g.Run("press-object Board/Dock2/Upgrader(Clone)\nmove-object Track/Car 12\nframes 3\n");
  EXPECT_EQ(feel->lift(), 1.0f);
  EXPECT_NEAR(feel->looks->transform().localScale().x, feel->liftScale, 1e-4f);
  EXPECT_LT(feel->looks->transform().localPosition().z, 0.0f);  // toward the camera
  EXPECT_TRUE(feel->shadow->activeSelf());
  EXPECT_TRUE(car->targeted());  // a nitro for a car with none
  EXPECT_TRUE(car->glow->activeSelf());
  // The look moves; the upgrader's collider is the drag's.
  EXPECT_EQ(item->GetComponent<eng::BoxCollider>()->size, box);

  // Taken with the upgrader still held, so what follows is due to the release alone.
  const int pulses = g.pulses();
  const size_t before = g.mix.size();
  g.Run("release\nframes 3\n");
  EXPECT_EQ(g.pulses(), pulses + 1);
  EXPECT_GT(g.Peak(before), 3000);
  EXPECT_FALSE(car->targeted());
  EXPECT_NE(car->body->transform().localScale().y, 1.0f);  // the body pops
  g.Run("seconds 1\n");
  EXPECT_NEAR(car->body->transform().localScale().y, 1.0f, 1e-4f);
}

TEST(JuiceTest, WithSoundOffTheMixIsSilentAndTheHapticsStillCome) {
  JuiceGame g(false);
  const size_t before = g.mix.size();
  const int pulses = g.pulses();
  g.Run("board-buy\nframes 2\nboard-drag Board/Dock2 Track/Car\nframes 10\n");
  EXPECT_GT(g.mix.size(), before);
  // Covers the mix from startup on, not just the fit.
  EXPECT_EQ(g.Peak(0), 0);
  // The count was taken before the purchase, so buying and fitting together add one pulse.
  EXPECT_EQ(g.pulses(), pulses + 1);
}

}  // namespace
}  // namespace game
