/*
 * Builds the player's car under the track. BuildCar creates the root with its collider and two
 * managing components, then passes these to helpers that hang the wheels, nitro tanks, parts,
 * sounds and income popups on it. The helpers push the level models into lists on CarLevelManager
 * and WheelScript, where the position in the list is the upgrade level, so a level with nothing to
 * show still gets an empty node. Both components must exist before the helpers run, since these
 * fill their lists. DiggerFootprintAt reads the same blade pose as the visible digger, which keeps
 * the two in step.
 */
#include "game/scenes/CarPrefab.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/fx/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/car/CarLevelManager.h"
#include "game/car/CarPositionerScript.h"
#include "game/car/FakeRope.h"
#include "game/car/MoneyVisual.h"
#include "game/car/NitroController.h"
#include "game/car/Rotator.h"
#include "game/car/WheelScript.h"
#include "game/flow/Tags.h"
#include "game/presentation/CarJuice.h"
#include "game/presentation/CoinPop.h"
#include "game/presentation/EngineHum.h"
#include "game/presentation/SoundBank.h"
#include "game/scenes/LazyModel.h"
#include "game/scenes/LevelLayout.h"
#include "game/scenes/Palette.h"
#include "game/scenes/PartModels.h"
#include "game/scenes/Shapes.h"

namespace game {
namespace {

using eng::MeshKind;
using prefab::Node;
using prefab::Pose;
using prefab::Shape;
using Models = eng::List<eng::Ptr<eng::SceneObject>>;

// Part levels the upgraders reach: nitro, wheel, engine and roller 0 to 4, digger and chain
// 0 to 2.
constexpr int kPartLevels = 5;
constexpr int kToolLevels = 3;

// A part model built when the car first shows it.
eng::SceneObject& Lazy(eng::World& w, eng::SceneObject& parent, const std::string& name,
                       PartModel model, int level, const Pose& pose) {
  // The pose belongs to this node, so callers can place, hide and list it whether or not its model
  // has been built.
  eng::SceneObject& o = Node(w, parent, name, pose);
  auto& lazy = o.AddComponent<LazyModel>();
  lazy.model = model;
  lazy.level = level;
  return o;
}

// Size at level l: the base at level 0 and one step more per level. The largest tyre is Grow(4,
// 0.8f, 0.07f) = 1.08.
float Grow(int l, float base, float step) {
  return base + step * static_cast<float>(l);
}

// The digger's blade in the car: low on the nose, tilted back, wider at each level.
Pose DiggerBlade(int level) {
  // Parts uses this pose for the mesh and DiggerFootprintAt for the cut, so a change here moves
  // both. The width is 2.0 at level 1 and 2.4 at level 2.
  return {{0.0f, 0.4f, 1.85f}, {-15.0f, 0.0f, 0.0f}, {Grow(level, 1.6f, 0.4f), 0.55f, 0.18f}};
}

eng::ParticleSystem& Flame(eng::World& w, eng::SceneObject& parent, glm::vec3 at) {
  // Points out of the back of the car; these are the strong speeds, the calm ones are half.
  eng::SceneObject& o = Node(w, parent, "Flame", {at, {0.0f, 180.0f, 0.0f}, glm::vec3(1.0f)});
  auto& ps = o.AddComponent<eng::ParticleSystem>();
  ps.rateOverTime = 60.0f;
  ps.startSpeed = eng::MinMaxFloat::Range(6.0f, 10.0f);
  ps.startLifetime = eng::MinMaxFloat::Range(0.15f, 0.3f);
  ps.startSize = eng::MinMaxFloat::Range(0.25f, 0.4f);
  ps.startColor = palette::kFlame;
  ps.coneAngle = 10.0f;
  // 60 particles a second living at most 0.3 s means about 18 alive at once, so the cap leaves
  // room for a higher rate.
  ps.maxParticles = 60;
  return ps;
}

void Nitros(eng::World& w, eng::SceneObject& car, CarLevelManager& clm) {
  eng::SceneObject& root = Node(w, car, "Nitros");
  for (int l = 0; l < kPartLevels; ++l) {
    eng::SceneObject& model = Node(w, root, "Nitro" + std::to_string(l));
    // Pushed before the level 0 exit below, so that nitros[l] is the model of level l.
    clm.nitros.emplace_back(&model);
    if (l == 0) continue;  // no nitro: nothing to show
    auto& nc = model.AddComponent<NitroController>();
    const float r = Grow(l, 0.5f, 0.08f);
    for (float x : {-0.45f, 0.45f}) {
      // Lying along the car, valves to the back, over the rear bumper.
      prefab::NitroBottle(w, model, x < 0 ? "TankL" : "TankR", l,
                          {{x, 1.0f, -1.35f}, {-90.0f, 0.0f, 0.0f}, {r, Grow(l, 0.6f, 0.08f), r}});
      // The nozzle and the flame move back 0.05 per level to stay behind the growing tank: at
      // level 4 they sit at z -1.92 and -2.0.
      Shape(w, model, "Nozzle", MeshKind::Cone, palette::kTrim,
            {{x, 1.0f, -1.72f - 0.05f * static_cast<float>(l)},
             {-90.0f, 0.0f, 0.0f},
             {0.18f, 0.16f, 0.18f}});
      nc.nitros.emplace_back(&Flame(w, model, {x, 1.0f, -1.8f - 0.05f * static_cast<float>(l)}));
    }
  }
}

void Wheels(eng::World& w, eng::SceneObject& car, CarLevelManager& clm, CarPositionerScript& cps) {
  // Front pair first, left before right; the wheel's number in its name follows this order.
  const glm::vec3 places[] = {{-0.95f, 0.45f, 1.05f},
                              {0.95f, 0.45f, 1.05f},
                              {-0.95f, 0.45f, -1.05f},
                              {0.95f, 0.45f, -1.05f}};
  for (int i = 0; i < 4; ++i) {
    eng::SceneObject& wheel = Node(w, car, "Wheel" + std::to_string(i), {places[i]});
    auto& ws = wheel.AddComponent<WheelScript>();
    for (int l = 0; l < kPartLevels; ++l) {
      // Bigger tyres with a rim in the level's colour.
      const float d = Grow(l, 0.8f, 0.07f);
      // The model rises by half of what its diameter gains, 0.035 against 0.07 per level, so the
      // bottom of a larger tyre stays at the height of the smallest.
      eng::SceneObject& tyre = Lazy(w, wheel, "WheelModel" + std::to_string(l), PartModel::wheel, l,
                                    {{0.0f, Grow(l, 0.0f, 0.035f), 0.0f}, {}, {1.0f, d, d}});
      tyre.SetActive(false);
      ws.wheels.emplace_back(&tyre);
    }
    for (int l = 0; l < kToolLevels; ++l) {
      const std::string name = "ChainModel" + std::to_string(l);
      if (l == 0) {
        // No chain at level 0, but the empty node keeps chains[l] in line with the level.
        ws.chains.emplace_back(&Node(w, wheel, name));
        continue;
      }
      // Snow chains: links around the tread, across it.
      const float d = Grow(l, 0.86f, 0.08f);
      eng::SceneObject& chain = Node(w, wheel, name);
      constexpr int kLinks = 6;
      for (int k = 0; k < kLinks; ++k) {
        const float a = 360.0f * static_cast<float>(k) / kLinks;
        // The spoke sits at the wheel's centre and turns about the axle in steps of 60 degrees.
        // The link is then only shifted along the spoke's own y, which puts it on a circle of
        // radius d / 2: 0.47 at level 1, 0.51 at level 2.
        eng::SceneObject& spoke = Node(w, chain, "Around", {{}, {a, 0.0f, 0.0f}});
        Shape(w, spoke, "Link", MeshKind::Torus, l == 1 ? palette::kChain : palette::kGold,
              {{0.0f, 0.5f * d, 0.0f}, {}, {0.42f, 1.0f, 0.2f}});
      }
      chain.SetActive(false);
      ws.chains.emplace_back(&chain);
    }
    clm.wheels.emplace_back(&wheel);
    // The level manager gets the wheel to change its look, the positioner gets the rotator to turn
    // it, both in the same order.
    cps.rotators.emplace_back(&wheel.AddComponent<Rotator>());
  }
}

// Fills three lists indexed by level. Level 0 is a real model for the engine, but an empty node
// for the roller and the digger.
void Parts(eng::World& w, eng::SceneObject& car, CarLevelManager& clm) {
  eng::SceneObject& parts = Node(w, car, "Parts");
  for (int l = 0; l < kPartLevels; ++l) {
    // The engine block on the bonnet grows and changes colour; level 0 is a small grey one.
    const float s = Grow(l, 0.6f, 0.11f);
    // The centre rises with the size, from y 1.18 at level 0 to 1.312 at level 4, so a bigger
    // block grows mostly upward from the bonnet.
    eng::SceneObject& engine = Lazy(w, parts, "Engine" + std::to_string(l), PartModel::engine, l,
                                    {{0.0f, 1.0f + 0.3f * s, 0.95f}, {}, {s, s, s}});
    engine.SetActive(false);
    clm.engineVisuals.emplace_back(&engine);
  }
  for (int l = 0; l < kPartLevels; ++l) {
    const std::string name = "Roller" + std::to_string(l);
    if (l == 0) {
      clm.rollers.emplace_back(&Node(w, parts, name, {}, false));
      continue;
    }
    // The cross-section's scale goes from 0.4 / 0.6 = 0.67 at level 1 to 0.55 / 0.6 = 0.92 at
    // level 4, while the length grows separately from 1.0 to 1.3.
    const float r = Grow(l, 0.35f, 0.05f) / 0.6f;
    eng::SceneObject& roller = Lazy(w, parts, name, PartModel::roller, l,
                                    {{0.0f, 1.75f, 0.2f}, {}, {Grow(l, 0.9f, 0.1f), r, r}});
    roller.SetActive(false);
    clm.rollers.emplace_back(&roller);
  }
  for (int l = 0; l < kToolLevels; ++l) {
    const std::string name = "Digger" + std::to_string(l);
    if (l == 0) {
      clm.diggers2.emplace_back(&Node(w, parts, name, {}, false));
      continue;
    }
    // The blade is the parent of its teeth and arms, so its uneven scale applies to them too: an
    // arm at x 0.35, z -2.0 lands 0.7 to the side and 0.36 behind a level 1 blade.
    eng::SceneObject& digger = Shape(w, parts, name, MeshKind::Box,
                                     l == 1 ? palette::kDigger : palette::kGold, DiggerBlade(l));
    // Only levels 1 and 2 carry the tag; the empty level 0 node does not.
    digger.SetTag(tag::kDigger);
    prefab::BladeTeeth(w, digger, l);
    for (float x : {-0.35f, 0.35f}) {
      Shape(w, digger, "Arm", MeshKind::Cylinder, palette::kChrome,
            {{x, 0.2f, -2.0f}, {75.0f, 0.0f, 0.0f}, {0.06f, 0.6f, 2.4f}});
    }
    digger.SetActive(false);
    clm.diggers2.emplace_back(&digger);
  }
}

// The roller's rope: a drum on the roof that turns, and a rope to the front whose stripes
// scroll as the car moves.
eng::SceneObject& Rope(eng::World& w, eng::SceneObject& car) {
  eng::SceneObject& rope = Node(w, car, "FakeRope", {}, false);
  eng::SceneObject& drum = Node(w, rope, "Drum", {{0.0f, 1.75f, 0.2f}});
  Shape(w, drum, "Spool", MeshKind::Cylinder, palette::kStripe,
        {{}, {0.0f, 0.0f, 90.0f}, {0.3f, 0.7f, 0.3f}});
  // Laid along z with its centre half its length ahead of the drum: 20.2 - 20 = 0.2, the drum's
  // own z, so the rope starts at the drum.
  eng::SceneObject& line =
      Shape(w, rope, "Rope", MeshKind::Cylinder, {0.85f, 0.70f, 0.45f, 1.0f},
            {{0.0f, 1.75f, 20.2f}, {90.0f, 0.0f, 0.0f}, {0.07f, 40.0f, 0.07f}});
  line.GetComponent<eng::MeshRenderer>()->material().SetTexture("_MainTex", "stripes");
  auto& fr = rope.AddComponent<FakeRope>();
  fr.roller = &drum;
  fr.rope = &line;
  fr.rotateSens = 60.0f;
  fr.tilingSens = 0.5f;
  return rope;
}

eng::ParticleSystem& Dust(eng::World& w, eng::SceneObject& car, const std::string& name, float x) {
  // Placed behind the rear wheels, at their x, and turned to blow backward.
  eng::SceneObject& o = Node(w, car, name, {{x, 0.15f, -1.4f}, {-20.0f, 180.0f, 0.0f}}, false);
  auto& ps = o.AddComponent<eng::ParticleSystem>();
  ps.startLifetime = eng::MinMaxFloat::Range(0.4f, 0.8f);
  ps.startSize = eng::MinMaxFloat::Range(0.4f, 0.8f);
  ps.startColor = palette::kDust;
  ps.coneAngle = 30.0f;
  // Negative gravity lets the dust drift up instead of falling through the road.
  ps.gravityModifier = -0.05f;
  ps.maxParticles = 80;
  return ps;
}

// The engine's hum and the car's answer to the board: a glow under it while a held upgrader
// would improve it, a pop when a part is fitted.
void CarFeel(eng::World& w, eng::SceneObject& car, eng::SceneObject& body, CarLevelManager& clm) {
  auto& engine = car.AddComponent<eng::AudioSource>();
  engine.clip = sound::kEngine;
  engine.loop = true;
  engine.volume = 0.22f;
  car.AddComponent<EngineHum>().source = &engine;
  auto& juice = car.AddComponent<CarJuice>();
  juice.car = &clm;
  juice.body = &body;
  // Lies 0.01 above the car's shadow, so the two flat blobs do not share a plane.
  juice.glow = &prefab::Blob(w, car, "TargetGlow", {0.4f, 1.0f, 0.5f, 0.75f},
                             {{0.0f, 0.04f, 0.0f}, {}, {3.4f, 1.0f, 5.0f}});
  juice.glow->SetActive(false);
}

void MoneyPopups(eng::World& w, eng::SceneObject& car, CarLevelManager& clm) {
  for (int i = 0; i < 2; ++i) {
    clm.moneySpawnPoints.emplace_back(
        &Node(w, car, "MoneySpawn" + std::to_string(i), {{i == 0 ? -0.6f : 0.6f, 2.4f, 0.0f}}));
  }
  // Created outside the car, so what is put under it is not carried along when the car moves,
  // unlike the two spawn points.
  clm.moneyVisualparent = &w.CreateObject("MoneyVisuals");
  eng::SceneObject& popup = w.CreateTemplate("MoneyVisual");
  popup.AddComponent<MoneyVisual>();
  popup.AddComponent<CoinPop>();
  // A struck coin left of the amount, both drawn over the scene in interface pixels, so the
  // amount reads the same at any camera distance.
  eng::SceneObject& coin = Node(w, popup, "Coin");
  auto& coinRect = coin.AddComponent<eng::RectTransform>();
  coinRect.sizeDelta = {56.0f, 56.0f};
  // A pivot past the right edge leaves a gap of 0.1 x 56 = 5.6 pixels between the coin and the
  // shared anchor, where the amount begins.
  coinRect.pivot = {1.1f, 0.5f};
  auto& image = coin.AddComponent<eng::Image>();
  image.sprite = "coin";
  image.color = palette::kGold;
  // The coin must not catch presses meant for what lies under it.
  image.raycastTarget = false;
  eng::SceneObject& amount = w.CreateObject("Text", &popup);
  auto& amountRect = amount.AddComponent<eng::RectTransform>();
  amountRect.sizeDelta = {260.0f, 70.0f};
  amountRect.pivot = {0.0f, 0.5f};
  auto& text = amount.AddComponent<eng::Text>();
  text.color = palette::kGold;
  text.fontSize = 52;
  text.alignment = eng::TextAlignment::MiddleLeft;
  clm.moneyvisual = &popup;
}

}  // namespace

// Worked for level 1: the half width is 1.0 and the half height 0.5 * (0.55 * 0.966 + 0.18 *
// 0.259) = 0.289, so around the centre (0, 0.4) the result runs from (-1.0, 0.111) to (1.0,
// 0.689).
DiggerFootprint DiggerFootprintAt(int level) {
  const Pose blade = DiggerBlade(level);
  // The tilt about x turns part of the blade's depth into height.
  const float tilt = glm::radians(blade.euler.x);
  // The tilt is negative, so the sine needs its absolute value; otherwise the depth would shrink
  // the height instead of adding to it.
  const glm::vec2 half{0.5f * blade.scale.x, 0.5f * (blade.scale.y * std::cos(tilt) +
                                                     blade.scale.z * std::abs(std::sin(tilt)))};
  // The blade's position counts as the car's x and y only because Body and Parts have no offset of
  // their own. Moving either would need the same shift here.
  const glm::vec2 centre{blade.position.x, blade.position.y};
  return {centre - half, centre + half};
}

CarPrefab BuildCar(eng::World& world, eng::SceneObject& track, const CarHud& hud) {
  // Both markers hang on the track beside the car, not under it, so they stay put while the car
  // moves between them.
  eng::SceneObject& minPos = Node(world, track, "MinPos", {{0.0f, 0.0f, layout::kRestZ}});
  eng::SceneObject& maxPos = Node(world, track, "MaxPos", {{0.0f, 0.0f, layout::kRestZ + 5.0f}});
  // The reach marker: a faint line across the road where taps can carry the car.
  Shape(world, maxPos, "Line", MeshKind::Box, {0.3f, 1.0f, 0.4f, 0.45f},
        {{0.0f, 0.02f, 1.5f}, {}, {5.0f, 0.02f, 0.25f}});

  eng::SceneObject& car = Node(world, track, "Car", {{0.0f, 0.0f, layout::kRestZ}});
  car.SetTag(tag::kPlayer);
  car.SetLayer(layout::kCarLayer);
  auto& box = car.AddComponent<eng::BoxCollider>();
  // With the centre at half the height, the box stands on the road and reaches up to 1.8.
  box.size = {2.2f, 1.8f, 3.6f};
  box.center = {0.0f, 0.9f, 0.0f};
  auto& clm = car.AddComponent<CarLevelManager>();
  auto& cps = car.AddComponent<CarPositionerScript>();

  // Nitros, parts and rope go under the body; wheels, shadow and dust go on the car itself, so
  // turning the body leaves those in place.
  eng::SceneObject& body = Node(world, car, "Body");
  prefab::CarShell(world, body, palette::kCarBody);
  prefab::Blob(world, car, "Shadow", palette::kShadow,
               {{0.0f, 0.03f, 0.0f}, {}, {2.8f, 1.0f, 4.4f}});
  Nitros(world, body, clm);
  Parts(world, body, clm);
  Wheels(world, car, clm, cps);
  clm.fakeRope = &Rope(world, body);
  CarFeel(world, car, body, clm);
  MoneyPopups(world, car, clm);

  clm.minPos = &minPos;
  clm.maxPos = &maxPos;
  // The HUD pointers are copied as they are, so the interface has to be built before the car.
  clm.nitroLevelText = hud.nitroLevel;
  clm.wheelLevelText = hud.wheelLevel;
  clm.engineLevelText = hud.engineLevel;
  clm.rollerLevelText = hud.rollerLevel;
  clm.moneyText = hud.money;
  clm.moneyUI = hud.moneyWidget;
  clm.clickerArea = layout::kBoardLayers;
  clm.positionerZMultiplier = layout::kReachMultiplier;
  clm.engineVisualize = true;

  // The same two markers as the level manager's, so both components work with one range.
  cps.minTarget = &minPos;
  cps.maxTarget = &maxPos;
  // Taps ease the car toward the reach marker; half a second after the last tap it rolls back.
  cps.goForwardSpeed = 4.0f;
  cps.goBackSpeed = 6.0f;
  cps.cooldTimeRef = 0.5f;
  cps.wheelsTurnSpeedSlow = {120.0f, 0.0f, 0.0f};
  cps.wheelsTurnSpeedFast = {900.0f, 0.0f, 0.0f};
  cps.body = &body;
  // A sibling of the body rather than its child, so it does not turn with it.
  cps.bodyRotRef = &Node(world, car, "BodyRotRef");
  cps.rotSpeedUp = 6.0f;
  cps.rotSpeedDown = 4.0f;
  cps.clickerArea = layout::kBoardLayers;
  cps.wheelParticles.emplace_back(&Dust(world, car, "DustL", -0.95f));
  cps.wheelParticles.emplace_back(&Dust(world, car, "DustR", 0.95f));
  cps.distanceText = hud.distance;
  return {&car, &clm, &cps};
}

}  // namespace game
