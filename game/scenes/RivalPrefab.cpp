#include "game/scenes/RivalPrefab.h"

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/car/FakeRopeBot.h"
#include "game/rivals/BotCar.h"
#include "game/rivals/FakePlayer.h"
#include "game/rivals/FakePlayerss.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelLayout.h"
#include "game/scenes/Palette.h"
#include "game/scenes/PartModels.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/Shapes.h"

namespace game {
namespace {

using eng::MeshKind;
using prefab::Node;
using prefab::Shape;

constexpr int kBotLevels = 5;
// Astride the right kerb, its body over it and clear of the player's car, so even a tall,
// narrow screen shows all of it; the left side of the view holds the simulated players.
constexpr float kLaneX = 3.3f;
const glm::vec4 kBotBody{0.85f, 0.20f, 0.25f, 1.0f};

// A flag is a white cloth (the image the player tints when offline) with coloured bands,
// given as fractions of the cloth.
struct Band {
  glm::vec2 min, max;
  glm::vec4 color;
};
const glm::vec4 kRed{0.85f, 0.15f, 0.15f, 1.0f};
const glm::vec4 kBlue{0.15f, 0.35f, 0.85f, 1.0f};
const glm::vec4 kGreen{0.15f, 0.65f, 0.25f, 1.0f};
const glm::vec4 kYellow{0.95f, 0.80f, 0.15f, 1.0f};
const std::vector<Band> kFlags[] = {
    {{{0.0f, 0.0f}, {1.0f, 0.34f}, kRed}, {{0.0f, 0.66f}, {1.0f, 1.0f}, kRed}},
    {{{0.0f, 0.0f}, {1.0f, 0.34f}, kBlue}, {{0.0f, 0.66f}, {1.0f, 1.0f}, kYellow}},
    {{{0.0f, 0.0f}, {0.34f, 1.0f}, kGreen}, {{0.66f, 0.0f}, {1.0f, 1.0f}, kRed}},
    {{{0.0f, 0.0f}, {1.0f, 0.5f}, kYellow}, {{0.0f, 0.0f}, {0.34f, 1.0f}, kBlue}}};
const glm::vec4 kPole{0.15f, 0.15f, 0.18f, 1.0f};
constexpr glm::vec2 kCloth{46.0f, 30.0f};

void Body(eng::World& w, eng::SceneObject& bot) {
  prefab::CarShell(w, bot, kBotBody);
  for (float x : {-0.95f, 0.95f}) {
    for (float z : {-1.05f, 1.05f})
      prefab::WheelModel(w, bot, "Wheel", 2, {{x, 0.45f, z}, {}, {1.0f, 0.9f, 0.9f}});
  }
  prefab::Blob(w, bot, "Shadow", palette::kShadow, {{0.0f, 0.03f, 0.0f}, {}, {2.8f, 1.0f, 4.4f}});
}

void Models(eng::World& w, eng::SceneObject& bot, BotCar& b) {
  eng::SceneObject& nitros = Node(w, bot, "Nitros");
  eng::SceneObject& rollers = Node(w, bot, "Rollers");
  for (int l = 0; l < kBotLevels; ++l) {
    const std::string n = std::to_string(l);
    const float grow = 1.0f + 0.1f * static_cast<float>(l);
    eng::SceneObject& nitro = Node(w, nitros, "Nitro" + n, {}, false);
    eng::SceneObject& roller = Node(w, rollers, "Roller" + n, {}, false);
    b.nitros.emplace_back(&nitro);
    b.rollers.emplace_back(&roller);
    if (l == 0) continue;  // level 0: nothing fitted
    prefab::NitroBottle(w, nitro, "Tank", l,
                        {{0.0f, 1.0f, -1.45f}, {-90.0f, 0.0f, 0.0f}, glm::vec3(0.6f * grow)});
    prefab::RollerDrum(w, roller, "Drum", l, {{0.0f, 0.4f, 2.0f}, {}, {1.8f, grow, grow}});
  }
}

eng::Image& Picture(eng::SceneObject& o, glm::vec4 color) {
  auto& image = o.AddComponent<eng::Image>();
  image.color = color;
  image.raycastTarget = false;
  return image;
}

// A small flag on a pole, left of the name.
// A part of the cloth between two fractions of it.
eng::Image& ClothPart(eng::World& w, eng::SceneObject& cloth, const char* name, glm::vec2 min,
                      glm::vec2 max, glm::vec4 color) {
  eng::SceneObject& o = prefab::Element(w, cloth, name, {0.0f, 0.0f}, {}, {0.0f, 0.0f});
  auto& r = *o.GetComponent<eng::RectTransform>();
  r.anchorMin = min;
  r.anchorMax = max;
  r.sizeDelta = glm::vec2(0.0f);
  r.SetAnchoredPosition(glm::vec2(0.0f));
  return Picture(o, color);
}

// A small flag on a pole, left of the name: the striped cloth (the flag's own image) and the
// pole. Few parts: every element of the interface is laid out each frame.
eng::Image& Flag(eng::World& w, eng::SceneObject& part, size_t design) {
  using namespace prefab;
  eng::SceneObject& o =
      Element(w, part, "Flag" + std::to_string(design), {0.0f, 0.5f}, {58.0f, 6.0f}, kCloth);
  eng::Image& cloth = Picture(o, glm::vec4(1.0f));
  for (const Band& b : kFlags[design])
    ClothPart(w, o, "Band", b.min, b.max, b.color);
  Picture(Element(w, o, "Pole", {0.0f, 0.5f}, {-2.0f, -8.0f}, {5.0f, 48.0f}), kPole);
  return cloth;
}

FakePlayer& Player(eng::World& w, eng::SceneObject& row, int i) {
  using namespace prefab;
  eng::SceneObject& marker = Element(w, row, "FakePlayer" + std::to_string(i), {0.0f, 1.0f},
                                     {0.0f, 0.0f}, {340.0f, 50.0f});
  // The row is turned so its local z runs along the screen's x; the marker turns back to face
  // the screen, and its local z is where it stands in the race.
  marker.transform().SetLocalPosition({0.0f, -55.0f * static_cast<float>(i), 0.0f});
  marker.transform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
  auto& p = marker.AddComponent<FakePlayer>();
  p.speed = 40.0f;
  p.minRandomMovement = 0.0f;
  p.maxRandomMovement = 160.0f;
  p.onlineColor = {0.2f, 0.95f, 0.3f, 1.0f};
  p.offlineColor = {0.55f, 0.55f, 0.55f, 1.0f};

  eng::SceneObject& part = Element(w, marker, "CanvasPart", {0.5f, 0.5f}, {}, {340.0f, 50.0f});
  p.canvasPart = &part;
  eng::Image& light = Element(w, part, "Online", {0.0f, 0.5f}, {15.0f, 0.0f}, {20.0f, 20.0f})
                          .AddComponent<eng::Image>();
  light.raycastTarget = false;
  p.onlineOflineImage = &light;
  for (size_t f = 0; f < std::size(kFlags); ++f) {
    eng::Image& flag = Flag(w, part, f);
    flag.object().SetActive(false);
    p.flags.emplace_back(&flag);
  }
  // Over the scene, so outlined; left-aligned beside the flag, shrinking rather than running
  // into the waiting dots.
  eng::Text& name = Label(w, part, "Name", "", {0.0f, 0.5f}, {185.0f, 0.0f}, {200.0f, 46.0f}, 32);
  name.alignment = eng::TextAlignment::MiddleLeft;
  name.outlineColor = palette::kInk;
  p.nameString = &name;
  p.loading =
      &Label(w, part, "Loading", "...", {1.0f, 0.5f}, {-25.0f, 0.0f}, {40.0f, 46.0f}, 32).object();
  p.loading->SetActive(false);
  return p;
}

}  // namespace

RivalPrefab BuildBotCar(eng::World& world, eng::SceneObject& track, const LevelData& level) {
  RivalPrefab r;
  r.lane = &Node(world, track, "BotLane", {{kLaneX, 0.0f, 0.0f}});
  eng::SceneObject& bot = Node(world, *r.lane, "BotCar", {{0.0f, 0.0f, layout::kRestZ}});
  r.positioner = &Node(world, *r.lane, "BotCarTarget", {{0.0f, 0.0f, layout::kRestZ}});
  Body(world, bot);
  r.bot = &bot.AddComponent<BotCar>();
  Models(world, bot, *r.bot);
  r.bot->nitroLevel = 2;
  r.bot->rollerLevel = 2;
  // Shown as the scene sets them until the first level check.
  r.bot->nitros[2]->SetActive(true);
  r.bot->rollers[2]->SetActive(true);
  r.bot->positioner = r.positioner;
  r.bot->Speed = 1.5f;
  r.bot->minZ = layout::kRestZ - 2.0f;
  r.bot->maxZ = layout::kRestZ + level.finish;
  // The roller's drum on the roof turns and its rope scrolls as the bot drives, like the
  // player's. Shown once its fields are set, as its creation hook shows the rope.
  eng::SceneObject& rig = Node(world, bot, "FakeRopeBot", {}, false);
  eng::SceneObject& drum = Node(world, rig, "Drum", {{0.0f, 1.95f, 0.2f}});
  Shape(world, drum, "Spool", MeshKind::Cylinder, palette::kStripe,
        {{}, {0.0f, 0.0f, 90.0f}, {0.3f, 0.7f, 0.3f}});
  eng::SceneObject& rope =
      Shape(world, rig, "Rope", MeshKind::Cylinder, {0.85f, 0.70f, 0.45f, 1.0f},
            {{0.0f, 1.95f, 20.2f}, {90.0f, 0.0f, 0.0f}, {0.07f, 40.0f, 0.07f}});
  rope.GetComponent<eng::MeshRenderer>()->material().SetTexture("_MainTex", "stripes");
  rope.SetActive(false);
  auto& ropeBot = rig.AddComponent<FakeRopeBot>();
  ropeBot.roller = &drum;
  ropeBot.rope = &rope;
  ropeBot.rotateSens = 60.0f;
  ropeBot.tilingSens = 0.5f;
  ropeBot.car = &bot;
  rig.SetActive(true);
  return r;
}

FakePlayersPrefab BuildFakePlayers(eng::World& world, eng::SceneObject& canvas) {
  FakePlayersPrefab fp;
  eng::SceneObject& row = prefab::Element(world, canvas, "FakePlayers", {0.0f, 1.0f},
                                          {200.0f, -270.0f}, {10.0f, 10.0f});
  row.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  fp.row = &row.AddComponent<FakePlayerss>();
  for (int i = 0; i < 3; ++i)
    fp.players[i] = &Player(world, row, i);
  return fp;
}

}  // namespace game
