#include "game/scenes/PresentationPrefab.h"

#include <string>
#include <tuple>

#include "engine/core/World.h"
#include "engine/fx/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/ActivateOnDeactivate.h"
#include "game/presentation/CoinFlight.h"
#include "game/presentation/HandLook.h"
#include "game/presentation/HandUI.h"
#include "game/presentation/Juice.h"
#include "game/presentation/SceneVisualSettings.h"
#include "game/presentation/SceneVisuals.h"
#include "game/presentation/TapTapHand.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelLayout.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/Shapes.h"

namespace game {
namespace {

// Deep enough under the ground that nothing on the track ever touches a zone piece.
constexpr float kZoneDepth = -3.0f;
constexpr float kZoneMargin = 40.0f;

glm::vec4 Color(const std::vector<float>& rgb) {
  glm::vec4 c{1.0f};
  for (size_t i = 0; i < rgb.size() && i < 3; ++i)
    c[static_cast<glm::length_t>(i)] = rgb[i];
  return c;
}

eng::Image& Picture(eng::SceneObject& o, glm::vec4 color) {
  auto& image = o.AddComponent<eng::Image>();
  image.color = color;
  image.raycastTarget = false;  // a hint never takes the tap it asks for
  return image;
}

constexpr int kBursts = 4;
constexpr int kCoins = 6;

// The hand: a dark rim, the skin and a sleeve cuff, each a sprite filling the element.
void HandPicture(eng::World& world, eng::SceneObject& hand) {
  Picture(hand, palette::kInk).sprite = "hand_outline";
  for (const auto& [name, sprite, color] :
       {std::tuple{"Skin", "hand", palette::kSkin}, {"Cuff", "hand_cuff", palette::kVideo}}) {
    eng::SceneObject& part = prefab::Node(world, hand, name);
    auto& r = part.AddComponent<eng::RectTransform>();
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.sizeDelta = glm::vec2(0.0f);
    Picture(part, color).sprite = sprite;
  }
}

}  // namespace

void BuildCoinFlight(eng::World& world, eng::Text& counter) {
  // On the counter's canvas, after everything on it, so the coins fly over the interface.
  eng::Transform* up = counter.transform().parent();
  while (up && !up->object().GetComponent<eng::Canvas>())
    up = up->parent();
  eng::SceneObject& canvas = up ? up->object() : counter.object();
  eng::SceneObject& root = prefab::Node(world, canvas, "Coins");
  root.AddComponent<eng::RectTransform>();
  auto& flight = root.AddComponent<CoinFlight>();
  flight.counter = &counter;
  for (int i = 0; i < kCoins; ++i) {
    eng::SceneObject& coin = prefab::Node(world, root, "Coin");
    coin.AddComponent<eng::RectTransform>().sizeDelta = {64.0f, 64.0f};
    Picture(coin, palette::kGold).sprite = "coin";
    flight.coins.emplace_back(&coin);
  }
}

Juice& BuildJuice(eng::World& world) {
  eng::SceneObject& o = world.CreateObject("Juice");
  auto& speaker = o.AddComponent<eng::AudioSource>();
  speaker.playOnAwake = false;
  auto& juice = o.AddComponent<Juice>();
  juice.speaker = &speaker;
  for (int i = 0; i < kBursts; ++i) {
    eng::SceneObject& burst = prefab::Node(world, o, "Burst", {}, false);
    for (const char* part : {"Glow", "Sparkle"}) {
      eng::SceneObject& p = prefab::Node(world, burst, part);
      p.AddComponent<eng::RectTransform>().sizeDelta = glm::vec2(0.0f);
      Picture(p, glm::vec4(0.0f)).sprite = part == std::string("Glow") ? "glow" : "sparkle";
    }
    juice.bursts.emplace_back(&burst);
  }
  return juice;
}

SkyZonesPrefab BuildSkyZones(eng::World& world, eng::SceneObject& track, const LevelData& level,
                             eng::SceneObject& frontRay) {
  SkyZonesPrefab sky;
  if (level.skyZones.empty()) return sky;
  eng::SceneObject& root = prefab::Node(world, track, "SkyZones");
  size_t start = 0;
  for (size_t i = 0; i < level.skyZones.size(); ++i) {
    const auto& z = level.skyZones[i];
    const float from = i == 0 ? -layout::kRestZ - kZoneMargin : z.z;
    const float to =
        i + 1 < level.skyZones.size() ? level.skyZones[i + 1].z : level.trackLength + kZoneMargin;
    eng::SceneObject& piece =
        prefab::Node(world, root, "SkyZone" + std::to_string(i),
                     {{0.0f, kZoneDepth, layout::kRestZ + 0.5f * (from + to)}});
    piece.SetLayer(kSkyZoneLayer);
    auto& box = piece.AddComponent<eng::BoxCollider>();
    box.size = {200.0f, 1.0f, to > from ? to - from : 0.01f};
    auto& s = piece.AddComponent<SceneVisualSettings>();
    s.skyboxColor1 = Color(z.color1);
    s.skyboxColor2 = Color(z.color2);
    sky.zones.push_back(&s);
    if (z.z <= 0.0f) start = i;
  }
  eng::SceneObject& probe = prefab::Node(world, track, "SkyProbe");
  sky.probe = &probe.AddComponent<SceneVisuals>();
  sky.probe->settings = sky.zones[start];
  sky.probe->mask = eng::LayerBit(kSkyZoneLayer);
  sky.probe->colorChangeSpeed = 1.5f;
  sky.probe->frontRay = &frontRay;
  return sky;
}

eng::SceneObject& BuildHintLook(eng::World& world, eng::SceneObject& hint, glm::vec4 backdrop) {
  eng::SceneObject& look = prefab::Node(world, hint, "Look");
  auto& r = look.AddComponent<eng::RectTransform>();
  r.anchorMin = {0.0f, 0.0f};
  r.anchorMax = {1.0f, 1.0f};
  r.sizeDelta = glm::vec2(0.0f);
  Picture(look, backdrop);
  return look;
}

HintHandsPrefab BuildHintHands(eng::World& world, eng::SceneObject& canvas,
                               eng::SceneObject* showAfterTapHint) {
  using namespace prefab;
  HintHandsPrefab hints;
  // On the road just behind the car, between the booster buttons: clear of the car and the board.
  eng::SceneObject& tap =
      Element(world, canvas, "TapHint", {0.5f, kLessonHintHeight}, {}, kLessonHintSize);
  eng::SceneObject& tapLook = BuildHintLook(world, tap, glm::vec4(0.0f));
  Label(world, tapLook, "Text", "Tap to drive!", {0.5f, 0.5f}, {-70.0f, 0.0f}, {400.0f, 70.0f}, 52)
      .color = palette::kGold;
  eng::SceneObject& tapHand =
      Element(world, tapLook, "Hand", {0.5f, 0.5f}, {200.0f, 4.0f}, {96.0f, 120.0f});
  HandPicture(world, tapHand);
  // Taps in the air over the road, as the finger should.
  tapHand.AddComponent<HandLook>().tapping = true;
  hints.tapHint = &tap.AddComponent<TapTapHand>();
  hints.tapHint->look = &tapLook;
  // Once the player drives, the next lesson takes the tap hint's place, and goes the same way.
  if (!showAfterTapHint) {
    eng::SceneObject& next =
        Element(world, canvas, "UpgradeHint", {0.5f, kLessonHintHeight}, {}, kLessonHintSize);
    eng::SceneObject& look = BuildHintLook(world, next, {0.0f, 0.0f, 0.0f, 0.6f});
    Label(world, look, "Text", "Upgrade the car\nto go further!", {0.5f, 0.5f}, {},
          kLessonHintSize - glm::vec2(20.0f, 10.0f), 48)
        .color = palette::kGold;
    next.AddComponent<TapTapHand>().look = &look;
    next.SetActive(false);
    showAfterTapHint = &next;
    hints.upgradeHint = &next;
  }
  tap.AddComponent<ActivateOnDeactivate>().obj = showAfterTapHint;

  // Last on the canvas, so it is drawn over every other element. The fingertip is the pointer:
  // the hand hangs below it and shows while the finger is down, so it never sits on what is
  // dragged nor waits in a corner.
  eng::SceneObject& hand =
      Element(world, canvas, "Hand", {0.5f, 0.5f}, {0.0f, 0.0f}, {112.0f, 140.0f});
  hand.GetComponent<eng::RectTransform>()->pivot = {0.42f, 1.1f};
  HandPicture(world, hand);
  hand.AddComponent<HandLook>();
  hints.hand = &hand.AddComponent<HandUI>();
  hints.hand->minScale = 0.8f;
  hints.hand->maxScale = 1.0f;
  hints.hand->speed = 12.0f;
  return hints;
}

}  // namespace game
