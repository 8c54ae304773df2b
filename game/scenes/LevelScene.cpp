/*
 * Builds one level scene from its numbered level file and wires the interface to the gameplay.
 * BuildLevelScene runs its steps in an order set by what each hands on: the interface gives the
 * car its labels, the car is passed to the obstacles, sky zones and camera, and the camera is
 * passed to the board. The gameplay controller comes after them, since it is filled with pointers
 * to the board and the buttons. Positions in the level file count from the car's rest marker, so
 * the finish and the track length are shifted by kRestZ here.
 */
#include "game/scenes/LevelScene.h"

#include <cstdlib>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraFit.h"
#include "engine/core/AssetsDir.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/Light.h"
#include "engine/fx/PostProcess.h"
#include "engine/fx/RenderSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/board/DockScript.h"
#include "game/board/GameplayController.h"
#include "game/board/IncomeButton.h"
#include "game/car/CamFollow.h"
#include "game/car/CarLevelManager.h"
#include "game/car/HighScoreLine.h"
#include "game/car/Rotator.h"
#include "game/flow/MapButton.h"
#include "game/flow/Tags.h"
#include "game/presentation/GetBlur.h"
#include "game/presentation/HintRow.h"
#include "game/presentation/SceneVisualSettings.h"
#include "game/presentation/SceneVisuals.h"
#include "game/presentation/ZoneBlur.h"
#include "game/scenes/BoardPrefab.h"
#include "game/scenes/CarPrefab.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelHud.h"
#include "game/scenes/LevelLayout.h"
#include "game/scenes/ObstaclePrefab.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/PresentationPrefab.h"
#include "game/scenes/QuestionPrefab.h"
#include "game/scenes/RivalPrefab.h"
#include "game/scenes/Shapes.h"
#include "game/scenes/TrackPrefab.h"

namespace game {
namespace {

using eng::MeshKind;
using prefab::Node;
using prefab::Shape;

// The level file, from the assets folder (engine/core/AssetsDir.h).
LevelData LoadLevel(int number) {
  const std::string path = eng::AssetsDir() + "/" + LevelFileName(number);
  std::string error;
  if (auto level = LoadLevelFile(path, error)) return *std::move(level);
  // A broken file still gives a playable level; the message names the file and the field.
  eng::Log::Write("level " + std::to_string(number) + ": " + error + "; using the default track");
  // The struct's defaults give a track of 120 with the finish at 100 and nothing placed on it.
  LevelData fallback;
  fallback.name = "Level " + std::to_string(number);
  return fallback;
}

void Track(eng::World& w, eng::SceneObject& track, const LevelData& level) {
  // With a trackLength of 120 this is 130: the road is centred at z 65 and scaled to 150, which
  // leaves a margin before the start and after the end.
  const float length = level.trackLength + layout::kRestZ;
  Shape(w, track, "Ground", MeshKind::Plane, palette::kGrass,
        {{0.0f, -0.02f, 0.5f * length}, {}, {120.0f, 1.0f, length + 80.0f}});
  Shape(w, track, "Road", MeshKind::Box, palette::kRoad,
        {{0.0f, -0.1f, 0.5f * length}, {}, {5.5f, 0.2f, length + 20.0f}});
  eng::SceneObject& stripes = Node(w, track, "Stripes");
  // Starts at the track's own origin, not at the rest marker; a length of 130 gives 17 stripes, at
  // z 0 to 128.
  for (float z = 0.0f; z < length; z += 8.0f) {
    Shape(w, stripes, "Stripe", MeshKind::Box, palette::kStripe,
          {{0.0f, 0.01f, z}, {}, {0.18f, 0.02f, 3.0f}});
  }
  for (float x : {-3.0f, 3.0f}) {
    Shape(w, track, x < 0 ? "KerbL" : "KerbR", MeshKind::Box, palette::kStripe,
          {{x, 0.0f, 0.5f * length}, {}, {0.5f, 0.25f, length + 20.0f}});
  }
}

// `z` is in the track's space, so the caller has already added kRestZ.
void Finish(eng::World& w, eng::SceneObject& track, float z) {
  // The node stands at height 1 and its children are placed relative to it: the chequered band at
  // -0.98 ends up 0.02 above the track's zero height.
  eng::SceneObject& finish = Node(w, track, "Finish", {{0.0f, 1.0f, z}});
  finish.SetTag(tag::kFinish);
  auto& trigger = finish.AddComponent<eng::BoxCollider>();
  trigger.isTrigger = true;
  // Wider than the gap between the posts at x -3.2 and 3.2, so the trigger covers the whole
  // passage.
  trigger.size = {8.0f, 4.0f, 1.0f};
  // A chequered band across the road, two posts and a banner with a spinning trophy.
  for (int i = 0; i < 8; ++i) {
    // Centres run from -2.45 to 2.45 in steps of 0.7, the same as the width given to each tile, so
    // the two numbers must change together.
    Shape(w, finish, "Check", MeshKind::Box,
          i % 2 ? glm::vec4(0.08f, 0.08f, 0.08f, 1.0f) : palette::kStripe,
          {{-2.45f + 0.7f * static_cast<float>(i), -0.98f, 0.0f}, {}, {0.7f, 0.03f, 1.0f}});
  }
  for (float x : {-3.2f, 3.2f})
    Shape(w, finish, "Post", MeshKind::Cylinder, palette::kStripe,
          {{x, 1.0f, 0.0f}, {}, {0.2f, 4.0f, 0.2f}});
  Shape(w, finish, "Banner", MeshKind::Box, {0.9f, 0.15f, 0.15f, 1.0f},
        {{0.0f, 2.7f, 0.0f}, {}, {6.6f, 0.7f, 0.12f}});
  eng::SceneObject& trophy = Shape(w, finish, "Trophy", MeshKind::Cone, palette::kGold,
                                   {{0.0f, 3.6f, 0.0f}, {}, {0.6f, 0.9f, 0.6f}});
  trophy.AddComponent<Rotator>().speed = {0.0f, 90.0f, 0.0f};
}

void Sky(eng::World& w, const LevelData& level, int number) {
  auto* settings = w.GetSystem<eng::RenderSettings>();
  if (!settings) return;
  eng::Material& sky = settings->sky();
  if (!level.skyZones.empty()) {
    // The parser demands rising z values, so the first zone is the one nearest the start. It also
    // guarantees three numbers per colour, which makes the indexing below valid.
    const auto& z = level.skyZones.front();
    sky.SetColor("_Color1", {z.color1[0], z.color1[1], z.color1[2], 1.0f});
    sky.SetColor("_Color2", {z.color2[0], z.color2[1], z.color2[2], 1.0f});
  } else if (number % 2 == 0) {
    sky.SetColor("_Color1", {0.35f, 0.30f, 0.65f, 1.0f});
    sky.SetColor("_Color2", {0.98f, 0.70f, 0.45f, 1.0f});
  }
}

eng::SceneObject& MainCamera(eng::World& w, eng::SceneObject& car) {
  eng::SceneObject& cam = w.CreateObject("MainCamera");
  cam.SetTag(eng::Camera::kMainCameraTag);
  // Reads the car's position, so the car must already stand in its place. The offset is the one
  // CamFollow gets below.
  cam.transform().SetPosition(car.transform().position() + layout::kCameraOffset);
  cam.transform().SetEulerAngles({layout::kCameraPitch, 0.0f, 0.0f});
  cam.AddComponent<eng::Camera>().farClipPlane = 400.0f;
  // The board's five columns and the road keep their width on a taller screen.
  cam.AddComponent<eng::CameraFit>().Fit();
  auto& follow = cam.AddComponent<CamFollow>();
  follow.target = &car;
  // The length of this offset, about 18.7, is also the focus distance below, so the two stay
  // matched when the offset changes.
  follow.offset = layout::kCameraOffset;
  follow.speed = 5.0f;
  // The background blur the sky zones switch on; focused on the car, off until a zone asks.
  cam.AddComponent<eng::PostProcess>().depthOfField().focusDistance =
      glm::length(layout::kCameraOffset);
  return cam;
}

// A hidden blur marker in each zone the level file blurs; the probe's zone shows its own.
void ZoneBlurMarkers(eng::World& w, const LevelData& level, const SkyZonesPrefab& sky) {
  // Without a probe there is nothing to tell which zone the car is in, so no markers are made.
  if (!sky.probe) return;
  auto& blur = sky.probe->object().AddComponent<ZoneBlur>();
  blur.probe = sky.probe;
  for (size_t i = 0; i < sky.zones.size(); ++i) {
    // Zones and markers grow in step, so one index names the same zone in both lists. A zone
    // without blur still adds a null marker to hold its place.
    blur.zones.emplace_back(sky.zones[i]);
    eng::SceneObject* marker = nullptr;
    // Needs sky.zones to hold one entry per zone of the level, in the same order.
    if (level.skyZones[i].blur) {
      marker = &Node(w, sky.zones[i]->object(), "Blur", {}, false);
      marker->AddComponent<GetBlur>();
    }
    blur.markers.emplace_back(marker);
  }
}

}  // namespace

// Pads the number to two digits: 7 gives "levels/level07.json", while 12 and 123 stay as they are.
std::string LevelFileName(int number) {
  const std::string digits = std::to_string(number);
  // The size is unsigned, so for three digits `2 - digits.size()` would wrap to a huge count
  // without the test.
  return "levels/level" + std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits +
         ".json";
}

void BuildLevelScene(eng::World& world, int number) {
  using namespace prefab;
  const LevelData level = LoadLevel(number);
  Sky(world, level, number);
  eng::SceneObject& sun = world.CreateObject("Sun");
  sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  auto& light = sun.AddComponent<eng::Light>();
  light.kind = eng::LightKind::Directional;
  light.color = {1.0f, 0.96f, 0.88f, 1.0f};

  // Built before the car, because BuildCar takes the labels in hud.car.
  LevelHud hud = BuildLevelHud(world);

  eng::SceneObject& track = world.CreateObject("Track");
  Track(world, track, level);
  BuildTrackside(world, track, level);
  // A finish of 100 in the file lands at 110 on the track.
  Finish(world, track, layout::kRestZ + level.finish);
  CarPrefab car = BuildCar(world, track, hud.car);
  // BuildLevelHud added the HintRow before any car existed, so its car is filled in here. The
  // result is used without a null test and relies on that component being on the canvas.
  hud.canvas->GetComponent<HintRow>()->car = car.car;
  for (const auto& q : level.questionMarks)
    PlaceQuestionMark(world, track, q);
  BuildObstacles(world, track, car, level);
  BuildBotCar(world, track, level);
  ZoneBlurMarkers(world, level, BuildSkyZones(world, track, level, *car.car));
  // Shares the car's parent, so their local z values compare; the remote setting shows it.
  eng::SceneObject& line = Shape(world, track, "HighScoreLine", MeshKind::Box, palette::kGold,
                                 {{0.0f, 0.03f, 0.0f}, {}, {5.5f, 0.03f, 0.3f}});
  line.AddComponent<HighScoreLine>().carlenght = 1.8f;

  eng::SceneObject& camera = MainCamera(world, *car.car);
  BoardPrefab board = BuildBoard(world, camera);

  eng::SceneObject& controllerObj = world.CreateObject("Gameplay");
  // The click handlers below refer to this component directly, so it must live as long as the
  // buttons can be pressed.
  auto& c = controllerObj.AddComponent<GameplayController>();
  c.firstDock = board.firstDock;
  c.spawnerButton = hud.buy;
  c.spawnerButtonWithAdd = hud.buyWithAd;
  c.upgraderTemplate = board.upgraderTemplate;
  c.spawnCostText = hud.buyPrice;
  c.notenouhgccost = hud.buyWithAdPrice;
  c.tutorial1 = hud.tutorial1;
  c.tutorial2 = hud.tutorial2;
  c.platform = board.board;
  c.levelCanvas = hud.canvas;
  auto& income = hud.income->object().AddComponent<IncomeButton>();
  income.costText = hud.incomeCost;
  c.incomebtn = &income;

  // The hud and prefab structs are locals that end with this function, so the handlers capture the
  // components and not the structs.
  auto& map = hud.canvas->AddComponent<MapButton>();
  OnClick(*hud.map, map, "loadMapScene", [&map] { map.loadMapScene(); });
  OnClick(*hud.buy, c, "SpawnUpgrader", [&c] { c.SpawnUpgrader(); });
  OnClick(*hud.buyWithAd, c, "SpawnUpgraderWithAdd", [&c] { c.SpawnUpgraderWithAdd(); });
  OnClick(*hud.income, income, "SetIncome", [&income] { income.SetIncome(); });
  BuildJuice(world);
  BuildCoinFlight(world, *hud.car.money);
}

}  // namespace game
