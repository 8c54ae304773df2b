#include "game/scenes/LevelHud.h"
#include "game/scenes/PresentationPrefab.h"
#include "game/scenes/RivalPrefab.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/UpgradeVisualizer.h"
#include "game/flow/SettingsPanel.h"
#include "game/presentation/HintDirector.h"
#include "game/presentation/HintRow.h"
#include "game/presentation/SaveNotice.h"
#include "game/presentation/TapTapHand.h"
#include "game/scenes/CanvasLayers.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Prefabs.h"
#include "game/services/AutoTapButton.h"
#include "game/services/MoneyMultiplierRewarButton.h"
#include "game/services/Sliderui.h"

namespace game {
namespace {

using namespace prefab;

const glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.4f};
const glm::vec4 kSlate{0.30f, 0.34f, 0.42f, 1.0f};
// The popup rests above the top edge, far enough to stay hidden above a notch too, and slides
// down into the top right corner, beside the simulated players and above the rival car.
const glm::vec3 kPopupHidden{-260.0f, 600.0f, 0.0f};
const glm::vec3 kPopupShown{-260.0f, -320.0f, 0.0f};

// A backdrop that never takes a tap meant for the track.
eng::Image& Backdrop(eng::SceneObject& o, glm::vec4 color) {
  auto& image = o.AddComponent<eng::Image>();
  image.color = color;
  image.raycastTarget = false;
  return image;
}

// A bottom-row button with a title above and a price below; returns the price label.
eng::Button& PriceButton(eng::World& w, eng::SceneObject& canvas, const std::string& name,
                         const std::string& title, const std::string& priceName, float x,
                         glm::vec4 color, eng::Text*& price) {
  eng::SceneObject& o = Element(w, canvas, name, {0.5f, 0.0f}, {x, 150.0f}, {440.0f, 200.0f});
  o.AddComponent<eng::Image>().color = color;
  auto& button = o.AddComponent<eng::Button>();
  Label(w, o, "Text", title, {0.5f, 0.5f}, {0.0f, 40.0f}, {420.0f, 90.0f}, 60);
  price = &Label(w, o, priceName, "", {0.5f, 0.5f}, {0.0f, -45.0f}, {420.0f, 80.0f}, 52);
  return button;
}

eng::AnimationClip Slide(const std::string& name, glm::vec3 from, glm::vec3 to) {
  eng::AnimationClip c;
  c.name = name;
  c.curves.push_back({"", eng::AnimProperty::AnchoredPosition, {{0.0f, from}, {0.35f, to}}});
  return c;
}

eng::AnimationClip Pulse() {
  eng::AnimationClip c;
  c.name = "MoneyPulse";
  c.curves.push_back(
      {"",
       eng::AnimProperty::LocalScale,
       {{0.0f, glm::vec3(1.0f)}, {0.1f, glm::vec3(1.12f)}, {0.3f, glm::vec3(1.0f)}}});
  return c;
}

eng::Text& PartLabel(eng::World& w, eng::SceneObject& row, const std::string& name, float x,
                     glm::vec4 color) {
  eng::SceneObject& part = Element(w, row, name, {0.5f, 0.5f}, {x, 0.0f}, {230.0f, 100.0f});
  Backdrop(part, color * glm::vec4(1.0f, 1.0f, 1.0f, 0.75f));
  Label(w, part, "Name", name, {0.5f, 0.5f}, {0.0f, 22.0f}, {220.0f, 50.0f}, 34);
  return Label(w, part, "Level", "lv.0", {0.5f, 0.5f}, {0.0f, -22.0f}, {220.0f, 50.0f}, 40);
}

UpgradeVisualizer& Popup(eng::World& w, eng::SceneObject& canvas) {
  eng::SceneObject& o = Element(w, canvas, "UpgradePopup", {1.0f, 1.0f},
                                {kPopupHidden.x, kPopupHidden.y}, {440.0f, 160.0f});
  Backdrop(o, {0.08f, 0.08f, 0.14f, 0.92f});
  auto& vis = o.AddComponent<UpgradeVisualizer>();
  auto& anim = o.AddComponent<eng::Animation>();
  anim.playAutomatically = false;
  anim.clip = "UPGRADEVIS";
  anim.AddClip(Slide("UPGRADEVIS", kPopupHidden, kPopupShown));
  anim.AddClip(Slide("UPGRADEVIS 1", kPopupShown, kPopupHidden));
  Label(w, o, "Title", "Upgrade!", {0.5f, 0.5f}, {0.0f, 50.0f}, {400.0f, 46.0f}, 38);
  const auto icon = [&](const std::string& name, const std::string& caption, glm::vec4 color) {
    eng::SceneObject& i = Element(w, o, name, {0.5f, 0.5f}, {-130.0f, -22.0f}, {150.0f, 84.0f});
    Backdrop(i, color);
    Label(w, i, "Name", caption, {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 60.0f}, 36);
    i.SetActive(false);
    return &i;
  };
  vis.nitroUI = icon("NitroUI", "Nitro", palette::kNitro);
  vis.wheelUI = icon("WheelUI", "Wheels", palette::kWheel);
  vis.rollerUI = icon("RollerUI", "Roller", palette::kRoller);
  vis.engineUI = icon("EngineUI", "Engine", palette::kEngine);
  vis.previousLevelText =
      &Label(w, o, "PreviousLevel", "lv.0", {0.5f, 0.5f}, {10.0f, -22.0f}, {110.0f, 70.0f}, 46);
  Label(w, o, "Arrow", ">", {0.5f, 0.5f}, {85.0f, -22.0f}, {40.0f, 70.0f}, 46);
  vis.reachedLevelText =
      &Label(w, o, "ReachedLevel", "lv.1", {0.5f, 0.5f}, {160.0f, -22.0f}, {120.0f, 70.0f}, 54);
  vis.reachedLevelText->color = {0.4f, 1.0f, 0.4f, 1.0f};
  return vis;
}

eng::SceneObject& Hint(eng::World& w, eng::SceneObject& canvas, const std::string& name,
                       const std::string& text, glm::vec2 anchor, glm::vec2 at, float width) {
  eng::SceneObject& o = Element(w, canvas, name, anchor, at, {width, 80.0f});
  eng::SceneObject& look = BuildHintLook(w, o, {0.0f, 0.0f, 0.0f, 0.6f});
  Label(w, look, "Text", text, {0.5f, 0.5f}, {0.0f, 0.0f}, {width - 20.0f, 76.0f}, 44).color =
      palette::kGold;
  o.SetActive(false);
  return o;
}

// The booster buttons sit low at the sides of the track view, under the rival car and beside
// the lesson hints, with their bars between them and the part levels. Heights are of the 1920
// reference; what lines up with the 3D view (the board follows the camera) is anchored at
// that fraction of the screen's height, so it stays in place on a taller screen.
constexpr float kBoosterY = 1175.0f;
constexpr float kBarY = 1078.0f;
constexpr float kPartsY = 1010.0f;
constexpr float kTapHandY = 1330.0f;

constexpr float Height(float referenceY) {
  return referenceY / 1920.0f;
}
// The usual remote boost lengths, for the first countdown of each scene.
constexpr float kAutoTapSeconds = 30.0f;
constexpr float kIncomeBoostSeconds = 60.0f;

eng::AnimationClip HandTap() {
  eng::AnimationClip c;
  c.name = "HandTap";
  c.curves.push_back({"",
                      eng::AnimProperty::LocalScale,
                      {{0.0f, glm::vec3(0.0f)},
                       {0.1f, glm::vec3(1.0f)},
                       {0.3f, glm::vec3(0.8f)},
                       {0.4f, glm::vec3(0.0f)}}});
  return c;
}

// A countdown bar, hidden until a boost starts; its fill is the child "Fill". The first
// countdown of a scene runs for `firstDuration`: the booster sets the length only after the
// bar's enable hook has restarted it.
eng::SceneObject& Bar(eng::World& w, eng::SceneObject& canvas, const std::string& name, float x,
                      glm::vec2 anchor, float firstDuration) {
  eng::SceneObject& bar =
      Element(w, canvas, name, {anchor.x, Height(kBarY)}, {x, 0.0f}, {220.0f, 24.0f});
  Backdrop(bar, kShade);
  eng::SceneObject& fill = Element(w, bar, "Fill", {0.0f, 0.5f}, {0.0f, 0.0f}, {220.0f, 24.0f});
  fill.GetComponent<eng::RectTransform>()->pivot = {0.0f, 0.5f};
  Backdrop(fill, palette::kGold);
  auto& countdown = bar.AddComponent<Sliderui>();
  countdown.slider = &fill;
  countdown.duration = firstDuration;
  return bar;
}

eng::Button& BoosterButton(eng::World& w, eng::SceneObject& canvas, const std::string& name,
                           const std::string& title, float x, glm::vec2 anchor, glm::vec4 color) {
  eng::SceneObject& o =
      Element(w, canvas, name, {anchor.x, Height(kBoosterY)}, {x, 0.0f}, {220.0f, 150.0f});
  o.AddComponent<eng::Image>().color = color;
  auto& button = o.AddComponent<eng::Button>();
  Label(w, o, "Text", title, {0.5f, 0.5f}, {0.0f, 42.0f}, {210.0f, 50.0f}, 40);
  return button;
}

AutoTapButton& AutoTapBooster(eng::World& w, eng::SceneObject& canvas) {
  eng::Button& button =
      BoosterButton(w, canvas, "AutoTapButton", "Auto tap", 130.0f, {0.0f, 0.0f}, palette::kVideo);
  auto& booster = button.object().AddComponent<AutoTapButton>();
  booster.durationtext =
      &Label(w, button.object(), "Duration", "", {0.5f, 0.5f}, {0.0f, -30.0f}, {210.0f, 50.0f}, 36);
  booster.slider = &Bar(w, canvas, "AutoTapBar", 130.0f, {0.0f, 0.0f}, kAutoTapSeconds);
  // Taps for the player above its button, on the grass left of the road.
  eng::SceneObject& hand =
      Element(w, canvas, "TapHand", {0.0f, Height(kTapHandY)}, {130.0f, 0.0f}, {120.0f, 120.0f});
  Backdrop(hand, {1.0f, 1.0f, 1.0f, 0.85f});
  hand.transform().SetLocalScale(glm::vec3(0.0f));
  auto& anim = hand.AddComponent<eng::Animation>();
  anim.playAutomatically = false;
  anim.AddClip(HandTap());
  booster.tapHand = &anim;
  OnClick(button, booster, "AddEventToSuccessReward",
          [&booster] { booster.AddEventToSuccessReward(); });
  return booster;
}

MoneyMultiplierRewarButton& IncomeBooster(eng::World& w, eng::SceneObject& canvas) {
  eng::Button& button =
      BoosterButton(w, canvas, "IncomeBoostButton", "Income", -130.0f, {1.0f, 0.0f}, palette::kGo);
  auto& booster = button.object().AddComponent<MoneyMultiplierRewarButton>();
  booster.incomeMultplierText =
      &Label(w, button.object(), "Factor", "", {0.5f, 0.5f}, {0.0f, -3.0f}, {210.0f, 40.0f}, 40);
  booster.incomeMultplierText->color = palette::kGold;
  booster.durationtext =
      &Label(w, button.object(), "Duration", "", {0.5f, 0.5f}, {0.0f, -48.0f}, {210.0f, 34.0f}, 30);
  booster.slider = &Bar(w, canvas, "IncomeBoostBar", -130.0f, {1.0f, 0.0f}, kIncomeBoostSeconds);
  OnClick(button, booster, "AddEventToSuccessReward",
          [&booster] { booster.AddEventToSuccessReward(); });
  return booster;
}

// The gear: two crossed squares with a hub, on a button that opens the settings panel.
eng::Button& Gear(eng::World& w, eng::SceneObject& canvas) {
  eng::SceneObject& o =
      Element(w, canvas, "SettingsButton", {1.0f, 1.0f}, {-290.0f, -110.0f}, {120.0f, 120.0f});
  o.AddComponent<eng::Image>().color = kSlate;
  auto& button = o.AddComponent<eng::Button>();
  for (float angle : {0.0f, 45.0f}) {
    eng::SceneObject& teeth = Element(w, o, "Teeth", {0.5f, 0.5f}, {}, {76.0f, 76.0f});
    teeth.transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
    Backdrop(teeth, {0.92f, 0.93f, 0.96f, 1.0f});
  }
  Backdrop(Element(w, o, "Hub", {0.5f, 0.5f}, {}, {34.0f, 34.0f}), kSlate);
  OnClick(button, button, "OpenSettings", [&w] {
    // The panel lives with the game manager, which outlives every level scene.
    if (auto* settings = w.FindObjectOfType<SettingsPanel>()) settings->Open();
  });
  return button;
}

// The car's distance on a plate, readable over any stretch of road.
eng::Text& Distance(eng::World& w, eng::SceneObject& canvas) {
  eng::SceneObject& o =
      Element(w, canvas, "Distance", {0.5f, 1.0f}, {0.0f, -200.0f}, {280.0f, 60.0f});
  Backdrop(o, kShade);
  auto& text = o.AddComponent<eng::Text>();
  text.fontSize = 46;
  text.raycastTarget = false;
  return text;
}

}  // namespace

LevelHud BuildLevelHud(eng::World& world) {
  LevelHud hud;
  eng::SceneObject& canvas = Canvas(world, "LevelCanvas");
  OnLayer(canvas, CanvasLayer::hud);
  hud.canvas = &canvas;

  hud.map = &Button(world, canvas, "MapButton", "Map", {1.0f, 1.0f}, {-110.0f, -110.0f},
                    {160.0f, 120.0f}, palette::kSpend);
  hud.settings = &Gear(world, canvas);

  eng::SceneObject& money =
      Element(world, canvas, "Money", {0.0f, 1.0f}, {200.0f, -100.0f}, {340.0f, 110.0f});
  Backdrop(money, kShade);
  auto& pulse = money.AddComponent<eng::Animation>();
  pulse.playAutomatically = false;
  pulse.AddClip(Pulse());
  hud.car.moneyWidget = &money;
  hud.car.money =
      &Label(world, money, "Amount", "0", {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 100.0f}, 64);
  hud.car.money->color = palette::kGold;
  hud.car.distance = &Distance(world, canvas);

  // The car's part levels, just above the board.
  eng::SceneObject& parts =
      Element(world, canvas, "Parts", {0.5f, Height(kPartsY)}, {}, {1000.0f, 100.0f});
  hud.car.nitroLevel = &PartLabel(world, parts, "Nitro", -375.0f, palette::kNitro);
  hud.car.wheelLevel = &PartLabel(world, parts, "Wheels", -125.0f, palette::kWheel);
  hud.car.engineLevel = &PartLabel(world, parts, "Engine", 125.0f, palette::kEngine);
  hud.car.rollerLevel = &PartLabel(world, parts, "Roller", 375.0f, palette::kRoller);

  hud.buy =
      &PriceButton(world, canvas, "BuyButton", "Buy", "Price", -250.0f, palette::kGo, hud.buyPrice);
  // Stands in for the buy button when money is short and a video is ready.
  hud.buyWithAd = &PriceButton(world, canvas, "BuyAdButton", "Free (video)", "Price", -250.0f,
                               palette::kVideo, hud.buyWithAdPrice);
  hud.buyWithAd->object().SetActive(false);
  hud.income = &PriceButton(world, canvas, "IncomeButton", "Income +", "Cost", 250.0f,
                            palette::kSpend, hud.incomeCost);

  hud.tutorial1 = &Hint(world, canvas, "Tutorial1", "Tap BUY for an upgrade", {0.5f, 0.0f},
                        {0.0f, 295.0f}, 760.0f);
  // Between the booster buttons.
  hud.tutorial2 = &Hint(world, canvas, "Tutorial2", "Drag it onto the car!",
                        {0.5f, kLessonHintHeight}, {}, kLessonHintSize.x);
  hud.popup = &Popup(world, canvas);
  BuildFakePlayers(world, canvas);
  const HintHandsPrefab hands = BuildHintHands(world, canvas);
  auto& hints = canvas.AddComponent<HintDirector>();
  hints.dragHint = hud.tutorial2;
  hints.buyHint = hud.tutorial1;
  hints.tapHint = &hands.tapHint->object();
  hints.upgradeHint = hands.upgradeHint;
  auto& row = canvas.AddComponent<HintRow>();
  row.rows = {hud.tutorial2, &hands.tapHint->object(), hands.upgradeHint};
  row.behind = kLessonHintBehind;
  hud.autoTap = &AutoTapBooster(world, canvas);
  hud.incomeBoost = &IncomeBooster(world, canvas);
  Label(world, canvas, "SaveNotice", "", {0.5f, 1.0f}, {0.0f, -19.0f}, {1040.0f, 38.0f}, 30)
      .object()
      .AddComponent<SaveNotice>();
  return hud;
}

}  // namespace game
