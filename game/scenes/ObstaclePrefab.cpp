#include "game/scenes/ObstaclePrefab.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/Tags.h"
#include "game/obstacles/BallWall.h"
#include "game/obstacles/Bomb.h"
#include "game/obstacles/Bomber.h"
#include "game/obstacles/DiggerChainReseter.h"
#include "game/obstacles/DiggerCollide.h"
#include "game/obstacles/DustDestroy.h"
#include "game/obstacles/Firee.h"
#include "game/obstacles/FiresParent.h"
#include "game/obstacles/ObstacleController.h"
#include "game/obstacles/StonePart.h"
#include "game/presentation/Flicker.h"
#include "game/presentation/WallFacade.h"
#include "game/scenes/CarPrefab.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelLayout.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Shapes.h"

namespace game {
namespace {

using eng::MeshKind;
using prefab::Node;
using prefab::Shape;

// The car's centre stops this far in front of an obstacle, so its digger just misses the wall.
constexpr float kStopGap = 2.9f;
constexpr int kWallColumns = 6;
constexpr int kWallRows = 4;
constexpr int kWallParts = kWallColumns * kWallRows;
const glm::vec3 kWallSize{5.0f, 2.4f, 0.8f};
// A little gap between parts, so the cracks show once the wall opens.
constexpr float kPartFill = 0.96f;

eng::BoxCollider& Trigger(eng::SceneObject& o, glm::vec3 size, glm::vec3 center = {}) {
  auto& box = o.AddComponent<eng::BoxCollider>();
  box.isTrigger = true;
  box.size = size;
  box.center = center;
  return box;
}

// One part of the wall's grid, in the wall's unit space (the wall's scale is its size).
struct PartBox {
  glm::vec3 centre;
  glm::vec3 scale;
};
PartBox WallPart(int col, int row) {
  const glm::vec3 cell{1.0f / kWallColumns, 1.0f / kWallRows, 1.0f};
  return {{-0.5f + cell.x * (static_cast<float>(col) + 0.5f),
           -0.5f + cell.y * (static_cast<float>(row) + 0.5f), 0.0f},
          cell * kPartFill};
}

// One brick of the wall: a rounded block with a lighter face toward the road.
eng::SceneObject& Brick(eng::World& w, eng::SceneObject& wall, const PartBox& box,
                        glm::vec4 color) {
  eng::SceneObject& b =
      Shape(w, wall, "Brick", MeshKind::RoundedBox, color, {box.centre, {}, box.scale});
  Shape(w, b, "Face", MeshKind::Box, color * glm::vec4(1.12f, 1.12f, 1.12f, 1.0f),
        {{0.0f, 0.08f, -0.5f}, {}, {0.8f, 0.55f, 0.02f}});
  return b;
}

// The parts the digger's blade meets as it drives through the wall standing on the road.
int PartsInDiggerPath(int diggerLevel) {
  const DiggerFootprint blade = DiggerFootprintAt(diggerLevel);
  int count = 0;
  for (int row = 0; row < kWallRows; ++row) {
    for (int col = 0; col < kWallColumns; ++col) {
      const PartBox p = WallPart(col, row);
      const glm::vec2 centre{p.centre.x * kWallSize.x, (p.centre.y + 0.5f) * kWallSize.y};
      const glm::vec2 half = 0.5f * glm::vec2(p.scale.x * kWallSize.x, p.scale.y * kWallSize.y);
      if (glm::all(glm::lessThan(centre - half, blade.max)) &&
          glm::all(glm::greaterThan(centre + half, blade.min)))
        ++count;
    }
  }
  return count;
}

void StoneWall(eng::World& w, eng::SceneObject& record, ObstacleController& rec, int level) {
  // The wall's scale is its size, so its unit mesh is the intact wall and its parts tile it.
  // Standing, the wall shows the bricks it breaks into over its mortar (the facade); its own
  // mesh, which the wall switches off when it opens, is clear.
  eng::SceneObject& o = Shape(w, record, "Wall", MeshKind::Box, glm::vec4(0.0f),
                              {{0.0f, 0.5f * kWallSize.y, 0.0f}, {}, kWallSize});
  o.SetTag(tag::kStone);
  // Deeper than the wall, so the digger opens it before it touches a part.
  Trigger(o, {1.1f, 1.1f, 2.0f});
  auto& wall = o.AddComponent<BallWall>();
  wall.level = level;
  // The weakest digger that passes cuts its path out part by part; once the last part of that
  // path is out, too few remain and the rest of the wall falls.
  wall.minpartCOunt = kWallParts - PartsInDiggerPath(level) + 1;
  wall.obsController = &rec;
  eng::SceneObject& facade = Node(w, o, "Bricks");
  Shape(w, facade, "Mortar", MeshKind::Box, palette::kMortar, {{}, {}, {0.99f, 0.99f, 0.8f}});
  o.AddComponent<WallFacade>().bricks = &facade;
  for (int row = 0; row < kWallRows; ++row) {
    for (int col = 0; col < kWallColumns; ++col) {
      const PartBox box = WallPart(col, row);
      const float shade = 0.86f + 0.07f * static_cast<float>((row * 7 + col * 3) % 4);
      const glm::vec4 brick = palette::kBrick * glm::vec4(shade, shade, shade, 1.0f);
      Brick(w, facade, box, brick);
      eng::SceneObject& part = Brick(w, o, box, brick);
      part.SetName("Part");
      part.SetTag(tag::kStonePart);
      part.AddComponent<eng::BoxCollider>();
      auto& body = part.AddComponent<eng::Rigidbody>();
      body.mass = 2.0f;
      body.constraints = eng::RigidbodyConstraints::FreezeAll;
      part.AddComponent<StonePart>().stone = &wall;
      wall.childs.emplace_back(&part);
    }
  }
  // The level the car's digger needs, as a coloured band on top.
  Shape(w, o, "LevelBand", MeshKind::Box, palette::Level(rec.level),
        {{0.0f, 0.55f, 0.0f}, {}, {1.02f, 0.08f, 1.1f}});
}

// Two posts and two strands of links across the road, sagging a little, with a padlock in
// the level's colour.
void ChainBarrier(eng::World& w, eng::SceneObject& record, int level) {
  for (float x : {-2.8f, 2.8f}) {
    Shape(w, record, "Post", MeshKind::Cylinder, palette::kTrim,
          {{x, 1.0f, 0.0f}, {}, {0.3f, 2.0f, 0.3f}});
    Shape(w, record, "PostCap", MeshKind::Sphere, palette::kChrome,
          {{x, 2.05f, 0.0f}, {}, glm::vec3(0.36f)});
  }
  constexpr int kLinks = 14;
  for (int strand = 0; strand < 2; ++strand) {
    const float y = 0.7f + 0.7f * static_cast<float>(strand);
    for (int i = 0; i < kLinks; ++i) {
      const float k = (static_cast<float>(i) + 0.5f) / kLinks;
      const float x = -2.65f + 5.3f * k;
      const float sag = 0.25f * (1.0f - (2.0f * k - 1.0f) * (2.0f * k - 1.0f));
      Shape(w, record, "Chain", MeshKind::Torus, i % 2 ? palette::kChain : palette::kChrome,
            {{x, y - sag, 0.0f}, {i % 2 ? 0.0f : 90.0f, 0.0f, 0.0f}, {0.55f, 1.0f, 0.32f}});
    }
  }
  eng::SceneObject& lock = Node(w, record, "Padlock", {{0.0f, 1.05f, -0.1f}});
  Shape(w, lock, "Body", MeshKind::RoundedBox, palette::Level(level),
        {{}, {}, {0.5f, 0.42f, 0.18f}});
  Shape(w, lock, "Shackle", MeshKind::Torus, palette::kChrome,
        {{0.0f, 0.25f, 0.0f}, {90.0f, 0.0f, 0.0f}, {0.36f, 0.6f, 0.4f}});
  Shape(w, lock, "Keyhole", MeshKind::Cylinder, palette::kTrim,
        {{0.0f, 0.0f, -0.1f}, {90.0f, 0.0f, 0.0f}, {0.08f, 0.02f, 0.08f}});
}

void Obstacle(eng::World& w, eng::SceneObject& track, CarLevelManager& clm,
              const LevelData::Obstacle& data) {
  const bool digger = data.type == "digger";
  const float z = layout::kRestZ + data.z;
  eng::SceneObject& record = Node(w, track, "Obstacle_" + data.id, {{0.0f, 0.0f, z}});
  auto& rec = record.AddComponent<ObstacleController>();
  rec.level = data.level;
  rec.obstacleType = digger ? ObstacleType::digger : ObstacleType::chain;
  rec.id = data.id;
  rec.obstaclePos = &Node(w, record, "StopMarker", {{0.0f, 0.0f, -kStopGap}});
  if (digger)
    StoneWall(w, record, rec, data.level);
  else
    ChainBarrier(w, record, data.level);
  // Beside the record, not under it: the record hides itself when the wall first breaks.
  eng::SceneObject& reset =
      Node(w, track, "Reset_" + data.id, {{0.0f, 1.0f, z + (digger ? 2.0f : 0.0f)}});
  Trigger(reset, {6.0f, 2.0f, 0.5f});
  reset.AddComponent<DiggerChainReseter>().obs = &rec;
  clm.obstacles.emplace_back(&rec);
}

void CarTools(eng::World& w, const CarPrefab& car) {
  for (auto& model : car.clm->diggers2) {
    if (!model->CompareTag(tag::kDigger)) continue;
    model->AddComponent<eng::BoxCollider>();
    model->AddComponent<DiggerCollide>();
  }
  // Reaches ahead of the bumper, so fires start to shrink before the car gets to them.
  eng::SceneObject& extinguisher = Node(w, *car.car, "Extinguisher");
  extinguisher.SetTag(tag::kFireTrigger);
  Trigger(extinguisher, {2.0f, 1.5f, 4.0f}, {0.0f, 0.75f, 5.0f});
  eng::SceneObject& sweeper = Node(w, *car.car, "DustSweeper");
  sweeper.SetTag(tag::kDustDestroyer);
  Trigger(sweeper, {2.0f, 1.5f, 0.5f}, {0.0f, 0.75f, 2.0f});
}

void Fires(eng::World& w, eng::SceneObject& track, const std::vector<LevelData::Spot>& spots) {
  if (spots.empty()) return;
  eng::SceneObject& group = Node(w, track, "Fires");
  group.AddComponent<FiresParent>();
  for (const auto& s : spots) {
    eng::SceneObject& fire =
        Node(w, group, "Fire", {{s.x, 0.0f, layout::kRestZ + s.z}, {}, glm::vec3(1.5f)});
    Trigger(fire, {1.2f, 1.5f, 1.2f}, {0.0f, 0.75f, 0.0f});
    fire.AddComponent<Firee>();
    eng::SceneObject& flame = Node(w, fire, "Flame");
    auto& flicker = flame.AddComponent<Flicker>();
    // Outer to inner: red, orange, yellow tongues, each flickering on its own beat.
    const glm::vec4 colors[] = {
        {0.95f, 0.25f, 0.08f, 1.0f}, palette::kFlame, {1.0f, 0.9f, 0.3f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
      const float k = static_cast<float>(i);
      flicker.tongues.emplace_back(
          &Shape(w, flame, "Tongue", MeshKind::Cone, colors[i],
                 {{0.05f * k, 0.45f - 0.05f * k, -0.03f * k},
                  {},
                  {0.95f - 0.25f * k, 1.0f - 0.15f * k, 0.95f - 0.25f * k}}));
    }
    Shape(w, flame, "Embers", MeshKind::Cylinder, {0.3f, 0.1f, 0.05f, 1.0f},
          {{0.0f, 0.03f, 0.0f}, {}, {1.0f, 0.06f, 1.0f}});
    prefab::Blob(w, fire, "Glow", {1.0f, 0.6f, 0.2f, 0.5f},
                 {{0.0f, 0.02f, 0.0f}, {}, {2.2f, 1.0f, 2.2f}});
    eng::SceneObject& sparks = Node(w, fire, "Sparks", {{0.0f, 0.6f, 0.0f}, {-90.0f, 0.0f, 0.0f}});
    auto& ps = sparks.AddComponent<eng::ParticleSystem>();
    ps.startColor = palette::kFlame;
    ps.startSpeed = eng::MinMaxFloat::Range(1.0f, 2.0f);
    ps.startLifetime = eng::MinMaxFloat::Range(0.3f, 0.6f);
    ps.startSize = eng::MinMaxFloat::Range(0.15f, 0.3f);
    ps.maxParticles = 30;
  }
}

void Dust(eng::World& w, eng::SceneObject& track, const std::vector<LevelData::Spot>& spots) {
  for (const auto& s : spots) {
    eng::SceneObject& dust =
        Node(w, track, "Dust", {{s.x, 0.3f, layout::kRestZ + s.z}, {-90.0f, 0.0f, 0.0f}});
    Trigger(dust, {5.0f, 2.0f, 2.0f});
    auto& ps = dust.AddComponent<eng::ParticleSystem>();
    ps.startColor = palette::kDust;
    ps.startSpeed = eng::MinMaxFloat::Range(0.3f, 0.8f);
    ps.startLifetime = eng::MinMaxFloat::Range(1.5f, 2.5f);
    ps.startSize = eng::MinMaxFloat::Range(0.8f, 1.4f);
    ps.coneAngle = 70.0f;
    ps.maxParticles = 60;
    dust.AddComponent<DustDestroy>().ps = &ps;
  }
}

eng::SceneObject& BombTemplate(eng::World& w) {
  eng::SceneObject& t = w.CreateTemplate("Bomb");
  t.SetTag(tag::kBomb);
  t.SetActive(false);
  auto& r = t.AddComponent<eng::MeshRenderer>();
  r.mesh = MeshKind::Sphere;
  r.material().SetColor({0.1f, 0.1f, 0.12f, 1.0f});
  t.transform().SetLocalScale(glm::vec3(0.35f));
  Shape(w, t, "Band", MeshKind::Torus, palette::kTrim,
        {{0.0f, 0.0f, 0.0f}, {}, {1.05f, 1.0f, 1.05f}});
  Shape(w, t, "Cap", MeshKind::Cylinder, palette::kChrome,
        {{0.0f, 0.5f, 0.0f}, {}, {0.35f, 0.18f, 0.35f}});
  Shape(w, t, "Fuse", MeshKind::Cylinder, {0.85f, 0.75f, 0.55f, 1.0f},
        {{0.08f, 0.68f, 0.0f}, {0.0f, 0.0f, -25.0f}, {0.08f, 0.3f, 0.08f}});
  eng::SceneObject& spark = Node(w, t, "Spark", {{0.15f, 0.85f, 0.0f}, {-90.0f, 0.0f, 0.0f}});
  auto& sparks = spark.AddComponent<eng::ParticleSystem>();
  sparks.startColor = {1.0f, 0.85f, 0.3f, 1.0f};
  sparks.rateOverTime = 40.0f;
  sparks.startSpeed = eng::MinMaxFloat::Range(0.5f, 1.5f);
  sparks.startLifetime = eng::MinMaxFloat::Range(0.1f, 0.25f);
  sparks.startSize = eng::MinMaxFloat::Range(0.06f, 0.12f);
  sparks.coneAngle = 60.0f;
  sparks.maxParticles = 12;
  t.AddComponent<eng::SphereCollider>().radius = 0.5f;
  t.AddComponent<eng::Rigidbody>().mass = 0.5f;
  t.AddComponent<Bomb>().level = 1;
  return t;
}

void BombZones(eng::World& w, eng::SceneObject& track, const std::vector<LevelData::Spot>& spots) {
  if (spots.empty()) return;
  eng::SceneObject& bomb = BombTemplate(w);
  for (const auto& s : spots) {
    eng::SceneObject& zone = Node(w, track, "BombZone", {{s.x, 0.0f, layout::kRestZ + s.z}});
    // A squat mortar on a base, tipped toward the road.
    Shape(w, zone, "Base", MeshKind::RoundedBox, palette::kTrim,
          {{0.0f, 0.15f, 0.0f}, {}, {1.0f, 0.3f, 1.0f}});
    eng::SceneObject& tube =
        Shape(w, zone, "Mortar", MeshKind::Cylinder, {0.25f, 0.27f, 0.3f, 1.0f},
              {{0.0f, 0.6f, 0.0f}, {0.0f, 0.0f, s.x > 0.0f ? 15.0f : -15.0f}, {0.6f, 1.0f, 0.6f}});
    Shape(w, tube, "Muzzle", MeshKind::Torus, palette::kChrome,
          {{0.0f, 0.5f, 0.0f}, {}, {1.2f, 0.6f, 1.2f}});
    auto& bomber = zone.AddComponent<Bomber>();
    bomber.bomb = &bomb;
    bomber.direction = &Node(w, zone, "Muzzle", {{0.0f, 1.2f, 0.0f}});
    // Lobbed across the road: one step of this acceleration gives (∓3, 8, 0) units a second.
    const float across = s.x > 0.0f ? -150.0f : 150.0f;
    bomber.force = {across, 400.0f, 0.0f};
  }
}

}  // namespace

void BuildObstacles(eng::World& world, eng::SceneObject& track, const CarPrefab& car,
                    const LevelData& level) {
  CarTools(world, car);
  // The car reads its obstacles nearest first.
  std::vector<LevelData::Obstacle> obstacles = level.obstacles;
  std::stable_sort(obstacles.begin(), obstacles.end(),
                   [](const auto& a, const auto& b) { return a.z < b.z; });
  for (const auto& o : obstacles)
    Obstacle(world, track, *car.clm, o);
  Fires(world, track, level.fires);
  Dust(world, track, level.dust);
  BombZones(world, track, level.bombZones);
}

}  // namespace game
