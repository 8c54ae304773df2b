#include "game/scenes/FirstScene.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/CloseB.h"
#include "game/flow/GameManager.h"
#include "game/scenes/CanvasLayers.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/SettingsPrefab.h"
#include "game/services/AddMng.h"
#include "game/services/AnalyticsBootstrap.h"
#include "game/services/ImpressionEvents.h"
#include "game/services/PlaytimeMilestones.h"

namespace game {
namespace {

const glm::vec4 kPanel{0.05f, 0.07f, 0.12f, 0.85f};
const glm::vec4 kSplash{0.98f, 0.76f, 0.20f, 1.0f};

// Moves a button's title label to share the button with another label.
void PlaceTitle(eng::Button& button, glm::vec2 offset, glm::vec2 size) {
  eng::SceneObject& label = button.object().GetComponentInChildren<eng::Text>(true)->object();
  auto& rect = *label.GetComponent<eng::RectTransform>();
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(offset);
}

// The level-complete panel: its Next button, and the video offer that multiplies the money.
struct SuccessMenu {
  eng::SceneObject& panel;
  eng::Button& next;
  eng::Button& multiplier;
  eng::Text& multiplierText;
};

SuccessMenu BuildSuccessMenu(eng::World& world, eng::SceneObject& canvas) {
  using namespace prefab;
  eng::SceneObject& success = Panel(world, canvas, "SuccessMenu", kPanel);
  OnLayer(success, CanvasLayer::flowPanels);
  Label(world, success, "Title", "Level complete!", {0.5f, 0.5f}, {0.0f, 420.0f}, {900.0f, 140.0f},
        88);
  eng::Button& next = Button(world, success, "NextButton", "Next", {0.5f, 0.5f}, {0.0f, -260.0f},
                             {520.0f, 150.0f}, palette::kGo);
  // "Watch: money x 3X" on one line: the title, then the factor in gold.
  eng::Button& multiplier = Button(world, success, "MultiplierButton", "Watch: money x",
                                   {0.5f, 0.5f}, {0.0f, 0.0f}, {780.0f, 170.0f}, palette::kVideo);
  PlaceTitle(multiplier, {-95.0f, 0.0f}, {550.0f, 120.0f});
  eng::Text& multiplierText = Label(world, multiplier.object(), "MultiplierText", "0X",
                                    {0.5f, 0.5f}, {280.0f, 0.0f}, {180.0f, 120.0f}, 64);
  multiplierText.color = palette::kGold;
  return {success, next, multiplier, multiplierText};
}

// The upgrader-multiplier offer: watch a video, or decline.
struct Offer {
  eng::SceneObject& panel;
  eng::Button& watch;
  eng::Button& close;
};

Offer BuildOffer(eng::World& world, eng::SceneObject& canvas) {
  using namespace prefab;
  eng::SceneObject& offer = Panel(world, canvas, "UpgraderMultiplierOffer", kPanel);
  OnLayer(offer, CanvasLayer::flowPanels);
  Label(world, offer, "Title", "New items start at level 2!", {0.5f, 0.5f}, {0.0f, 300.0f},
        {960.0f, 140.0f}, 64);
  eng::Button& watch = Button(world, offer, "WatchButton", "Watch video", {0.5f, 0.5f},
                              {0.0f, 0.0f}, {600.0f, 160.0f}, palette::kVideo);
  eng::Button& close = Button(world, offer, "CloseButton", "No thanks", {0.5f, 0.5f},
                              {0.0f, -220.0f}, {480.0f, 130.0f}, palette::kDecline);
  return {offer, watch, close};
}

}  // namespace

void BuildFirstScene(eng::World& world) {
  using namespace prefab;
  eng::SceneObject& root = world.CreateObject("GameManager");
  eng::SceneObject& canvas = Canvas(world, "Canvas", &root);
  // The level number belongs to the HUD; every panel below is on a layer of its own above it.
  OnLayer(canvas, CanvasLayer::hud);

  eng::Text& levelText = Label(world, canvas, "LevelNumText", "Level 1", {0.5f, 1.0f},
                               {0.0f, -90.0f}, {340.0f, 100.0f}, 64);
  levelText.outlineColor = palette::kInk;  // over the sky and the road

  const SuccessMenu success = BuildSuccessMenu(world, canvas);

  eng::SceneObject& fail = Panel(world, canvas, "FailMenu", kPanel);
  OnLayer(fail, CanvasLayer::flowPanels);
  Label(world, fail, "Title", "Level failed", {0.5f, 0.5f}, {0.0f, 300.0f}, {900.0f, 140.0f}, 88);
  eng::Button& retry = Button(world, fail, "RetryButton", "Retry", {0.5f, 0.5f}, {0.0f, -200.0f},
                              {520.0f, 150.0f}, palette::kGo);

  const Offer offer = BuildOffer(world, canvas);

  SettingsPanel& settings = BuildSettingsPanel(world, canvas, root);
  BuildPauseMenu(world, canvas, root, settings);

  eng::SceneObject& splash = Panel(world, canvas, "Splash", kSplash);
  OnLayer(splash, CanvasLayer::splash);
  Label(world, splash, "Title", "tapdrive", {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 200.0f}, 120);

  // The fields must be in place before the creation hook, which loads the reached level.
  auto& gm = root.AddComponent<GameManager>();
  gm.successMenu = &success.panel;
  gm.failMenu = &fail;
  // After the last level the loop starts again at level 2: the tutorial is played once.
  gm.loopAfter = kFirstLevelScene;
  gm.upgradermultiplierOffer = &offer.panel;
  gm.levelNumText = &levelText;
  gm.endLevelMoneyMultpilierText = &success.multiplierText;
  gm.multiplierButton = &success.multiplier.object();
  gm.nextButton = &success.next.object();
  gm.splashScreen = &splash;
  success.panel.SetActive(false);
  fail.SetActive(false);
  offer.panel.SetActive(false);

  // One ad manager for the run: it lives on the persistent root beside the game manager.
  root.AddComponent<AddMng>();
  // The telemetry components keep their own object across loads (a duplicate destroys it).
  eng::SceneObject& analytics = world.CreateObject("Analytics");
  analytics.AddComponent<AnalyticsBootstrap>();
  analytics.AddComponent<PlaytimeMilestones>();
  analytics.AddComponent<ImpressionEvents>();

  prefab::OnClick(success.next, gm, "LoadReachedLevel", [&gm] { gm.LoadReachedLevel(); });
  prefab::OnClick(success.multiplier, gm, "EndLevlMultiplierAddToShown",
                  [&gm] { gm.EndLevlMultiplierAddToShown(); });
  prefab::OnClick(retry, gm, "LoadReachedLevel", [&gm] { gm.LoadReachedLevel(); });
  prefab::OnClick(offer.watch, gm, "AddRewardedShownForUpgraderMultiplier",
                  [&gm] { gm.AddRewardedShownForUpgraderMultiplier(); });
  prefab::OnClick(offer.close, gm, "UpgraderMuliplierOfferDenied",
                  [&gm] { gm.UpgraderMuliplierOfferDenied(); });
}

}  // namespace game
