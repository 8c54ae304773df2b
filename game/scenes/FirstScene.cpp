#include "game/scenes/FirstScene.h"

#include "engine/core/World.h"
#include "game/flow/CloseB.h"
#include "game/flow/GameManager.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/Scenes.h"
#include "game/services/AddMng.h"
#include "game/services/AnalyticsBootstrap.h"
#include "game/services/ImpressionEvents.h"
#include "game/services/PlaytimeMilestones.h"

namespace game {
namespace {

const glm::vec4 kPanel{0.05f, 0.07f, 0.12f, 0.85f};
const glm::vec4 kGreen{0.20f, 0.70f, 0.30f, 1.0f};
const glm::vec4 kBlue{0.20f, 0.45f, 0.90f, 1.0f};
const glm::vec4 kGrey{0.45f, 0.45f, 0.50f, 1.0f};
const glm::vec4 kSplash{0.98f, 0.76f, 0.20f, 1.0f};

}  // namespace

void BuildFirstScene(eng::World& world) {
  using namespace prefab;
  eng::SceneObject& root = world.CreateObject("GameManager");
  eng::SceneObject& canvas = Canvas(world, "Canvas", &root);

  eng::Text& levelText = Label(world, canvas, "LevelNumText", "Level 1", {0.5f, 1.0f},
                               {0.0f, -90.0f}, {600.0f, 100.0f}, 64);

  eng::SceneObject& success = Panel(world, canvas, "SuccessMenu", kPanel);
  Label(world, success, "Title", "Level complete!", {0.5f, 0.5f}, {0.0f, 420.0f}, {900.0f, 140.0f},
        88);
  eng::Button& next = Button(world, success, "NextButton", "Next", {0.5f, 0.5f}, {0.0f, -260.0f},
                             {520.0f, 150.0f}, kGreen);
  eng::Button& multiplier = Button(world, success, "MultiplierButton", "Watch: money x",
                                   {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 170.0f}, kBlue);
  eng::Text& multiplierText = Label(world, multiplier.object(), "MultiplierText", "0X",
                                    {0.5f, 0.5f}, {0.0f, -60.0f}, {300.0f, 70.0f}, 48);

  eng::SceneObject& fail = Panel(world, canvas, "FailMenu", kPanel);
  Label(world, fail, "Title", "Level failed", {0.5f, 0.5f}, {0.0f, 300.0f}, {900.0f, 140.0f}, 88);
  eng::Button& retry = Button(world, fail, "RetryButton", "Retry", {0.5f, 0.5f}, {0.0f, -200.0f},
                              {520.0f, 150.0f}, kGreen);

  eng::SceneObject& offer = Panel(world, canvas, "UpgraderMultiplierOffer", kPanel);
  Label(world, offer, "Title", "New items start at level 2!", {0.5f, 0.5f}, {0.0f, 300.0f},
        {960.0f, 140.0f}, 64);
  eng::Button& watch = Button(world, offer, "WatchButton", "Watch video", {0.5f, 0.5f},
                              {0.0f, 0.0f}, {600.0f, 160.0f}, kBlue);
  eng::Button& close = Button(world, offer, "CloseButton", "No thanks", {0.5f, 0.5f},
                              {0.0f, -220.0f}, {480.0f, 130.0f}, kGrey);

  eng::SceneObject& splash = Panel(world, canvas, "Splash", kSplash);
  Label(world, splash, "Title", "tapdrive", {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 200.0f}, 120);

  // The fields must be in place before the creation hook, which loads the reached level.
  auto& gm = root.AddComponent<GameManager>();
  gm.successMenu = &success;
  gm.failMenu = &fail;
  // After the last level the loop starts again at level 2: the tutorial is played once.
  gm.loopAfter = kFirstLevelScene;
  gm.upgradermultiplierOffer = &offer;
  gm.levelNumText = &levelText;
  gm.endLevelMoneyMultpilierText = &multiplierText;
  gm.multiplierButton = &multiplier.object();
  gm.nextButton = &next.object();
  gm.splashScreen = &splash;
  success.SetActive(false);
  fail.SetActive(false);
  offer.SetActive(false);

  // One ad manager for the run: it lives on the persistent root beside the game manager.
  root.AddComponent<AddMng>();
  // The telemetry components keep their own object across loads (a duplicate destroys it).
  eng::SceneObject& analytics = world.CreateObject("Analytics");
  analytics.AddComponent<AnalyticsBootstrap>();
  analytics.AddComponent<PlaytimeMilestones>();
  analytics.AddComponent<ImpressionEvents>();

  prefab::OnClick(next, gm, "LoadReachedLevel", [&gm] { gm.LoadReachedLevel(); });
  prefab::OnClick(multiplier, gm, "EndLevlMultiplierAddToShown",
                  [&gm] { gm.EndLevlMultiplierAddToShown(); });
  prefab::OnClick(retry, gm, "LoadReachedLevel", [&gm] { gm.LoadReachedLevel(); });
  prefab::OnClick(watch, gm, "AddRewardedShownForUpgraderMultiplier",
                  [&gm] { gm.AddRewardedShownForUpgraderMultiplier(); });
  prefab::OnClick(close, gm, "UpgraderMuliplierOfferDenied",
                  [&gm] { gm.UpgraderMuliplierOfferDenied(); });
}

}  // namespace game
