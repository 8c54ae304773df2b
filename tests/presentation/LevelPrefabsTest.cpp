#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/RenderSettings.h"
#include "engine/input/Input.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/car/CarLevelManager.h"
#include "game/presentation/SceneVisualSettings.h"
#include "game/presentation/SceneVisuals.h"
#include "game/presentation/TapTapHand.h"
#include "game/rivals/BotCar.h"
#include "game/rivals/FakePlayer.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelLayout.h"
#include "game/scenes/PresentationPrefab.h"
#include "game/scenes/RivalPrefab.h"
#include "game/services/RemoteSettings.h"

namespace {

// The rival, the fake players and the hint hands added to a real level scene, beside the sky
// zones the level builds from its file: they run alongside the car without a failing call.
TEST(LevelPrefabsTest, RunBesideTheRealLevelWithoutErrors) {
  eng::Log::SetEcho(false);
  eng::LogCapture log;
  eng::MemoryStore store;
  eng::World world{store};
  eng::Scenario scenario;
  game::InstallGame(world, scenario, eng::Options{});
  world.GetSystem<game::RemoteSettings>()->SetValue("competition_enabled", true);
  world.LoadSceneNow(0);
  for (int i = 0; i < 3; ++i)
    world.Frame(1.0f / 60.0f);
  world.LoadSceneNow(3);

  eng::SceneObject& track = *world.FindPath("Track");
  eng::SceneObject& car = *world.FindPath("Track/Car");
  eng::SceneObject& canvas = *world.FindPath("LevelCanvas");
  game::LevelData level;
  level.finish = 100.0f;
  game::RivalPrefab rival = game::BuildBotCar(world, track, level);
  game::FakePlayersPrefab players = game::BuildFakePlayers(world, canvas);
  game::HintHandsPrefab hints = game::BuildHintHands(world, canvas);
  game::SceneVisuals& probe = *world.FindObjectOfType<game::SceneVisuals>();
  const auto* secondZone =
      world.FindPath("Track/SkyZones/SkyZone1")->GetComponent<game::SceneVisualSettings>();
  const float startRed = world.GetSystem<eng::RenderSettings>()->sky().GetColor("_Color1").r;

  // Past the splash screen's taps; nitro 1 lets the car drive.
  for (int i = 0; i < 40; ++i)
    world.Frame(0.05f);
  world.FindObjectOfType<game::CarLevelManager>()->SetNitroLevel(1);
  eng::Input& input = *world.GetSystem<eng::Input>();
  for (int i = 0; i < 120; ++i) {
    // Top left, where the fake players' row stands: it must not take the taps.
    input.FeedPointer(0, {100.0f, 1800.0f}, i % 2 == 0);
    world.Frame(0.05f);
  }
  for (const char* type : {"BotCar", "FakePlayer", "SceneVisuals", "HandUI", "TapTapHand"})
    EXPECT_EQ(log.Count(type), 0u) << type;
  EXPECT_GT(car.transform().localPosition().z, game::layout::kRestZ) << "taps still drive";
  EXPECT_EQ(probe.settings.get(), secondZone) << "the car drove into the second zone";
  const eng::Material& m = world.GetSystem<eng::RenderSettings>()->sky();
  EXPECT_GT(m.GetColor("_Color1").r, startRed + 0.5f * (secondZone->skyboxColor1.r - startRed))
      << "the sky blends toward the second zone's colours";
  EXPECT_FALSE(hints.tapHint->object().activeSelf());
  EXPECT_FALSE(players.players[0]->nameOfPlayer.empty());
  EXPECT_GE(rival.bot->transform().localPosition().z, rival.bot->minZ);
}

}  // namespace
