/*
 * Turns the saved progress into a map of islands, one per level, and wires up the camera and
 * buttons that move over it. The progress is read once, at the start; each island's state then
 * decides its grass, its mark, its badge colour and whether a car stands on it. A single index
 * ties everything together: island i, the camera target i and the tap stop i are the same place.
 * The camera component is made before the islands, because the loop fills its targets and gives
 * each island a pointer to it, and it is placed at a stop only once the loop is done.
 */
#include "game/scenes/MapScene.h"

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraFit.h"
#include "engine/core/World.h"
#include "engine/fx/Light.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/car/CarVisualiser.h"
#include "game/flow/CloseB.h"
#include "game/flow/IslandTap.h"
#include "game/flow/MapSceneCam.h"
#include "game/flow/SavedState.h"
#include "game/presentation/SaveNotice.h"
#include "game/scenes/CanvasLayers.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/PresentationPrefab.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/Shapes.h"
#include "game/services/AddMng.h"

namespace game {

// Turns two saved numbers into a position on the map. The result's current is always a valid
// island index from 0 to kLevelCount - 1, and BuildMapScene relies on that when it indexes the
// camera's targets without a check.
MapProgress ReadMapProgress(const eng::PrefStore& store) {
  MapProgress p;
  // Subtracting the first level's scene index gives a zero-based island, so a saved value equal to
  // kFirstLevelScene is island 0.
  const int reached = Read(store, saved::reachedLevel) - kFirstLevelScene;
  // A scene index that is no level is the first level, as the game manager reads it.
  p.current = reached >= 0 && reached < kLevelCount ? reached : 0;
  // This number counts from 1 and may run past the level count: kLevelCount itself is still the
  // first round, kLevelCount + 1 is the first value that counts as looped.
  p.loopedOnce = Read(store, saved::fakeLevelNumber) - 1 >= kLevelCount;
  return p;
}

// The current island is tested first, so it stays current even after the loop has begun. With
// current at 2, islands 0 and 1 are finished and 3 is locked; once loopedOnce is set, 3 is
// finished too.
IslandState MapProgress::StateOf(int island) const {
  if (island == current) return IslandState::current;
  return island < current || loopedOnce ? IslandState::finished : IslandState::locked;
}

namespace {

using eng::MeshKind;
using prefab::Node;
using prefab::Shape;

// The islands zigzag away from the camera; each stop looks steeply down on its island, so the
// next island shows above it, below the level title, and the one after is off the screen.
constexpr float kSpacing = 14.0f;
// Half the sideways distance: neighbours stand 7 apart across and 14 along, about 15.7 from centre
// to centre.
constexpr float kZigzag = 3.5f;
constexpr float kRadius = 4.0f;
// From the island's centre to its camera stop: 28 up and 10 back. The camera's pitch is worked out
// from these two numbers, so a change here keeps it aimed at the island. The x must stay 0, as the
// stops are given no yaw.
const glm::vec3 kStopOffset{0.0f, 28.0f, -10.0f};
constexpr float kFramedAspect = 2.0f / 3.0f;
const glm::vec4 kSea{0.16f, 0.46f, 0.78f, 1.0f};
const glm::vec4 kSand{0.93f, 0.84f, 0.60f, 1.0f};
const glm::vec4 kLockedGrass{0.52f, 0.56f, 0.52f, 1.0f};
const glm::vec4 kTick{0.20f, 0.80f, 0.30f, 1.0f};
const glm::vec4 kLock{0.30f, 0.30f, 0.34f, 1.0f};

// Even islands lie to the left, odd ones to the right, so island 3 is at (3.5, 0, 42). Paths and
// camera stops use the same function and follow any change to the layout.
glm::vec3 IslandAt(int i) {
  return {i % 2 == 0 ? -kZigzag : kZigzag, 0.0f, kSpacing * static_cast<float>(i)};
}

// Blends from fresh green on the first island, (0.30, 0.72, 0.30), to a dry tone on the last,
// (0.65, 0.50, 0.30). The divisor needs at least two levels.
glm::vec4 Grass(int i) {
  const float t = static_cast<float>(i) / static_cast<float>(kLevelCount - 1);
  return {0.30f + 0.35f * t, 0.72f - 0.22f * t, 0.30f, 1.0f};
}

// Flat on the island's top, so the steep camera sees its whole shape.
void Tick(eng::World& w, eng::SceneObject& island) {
  eng::SceneObject& tick = Node(w, island, "Tick", {{0.3f, 0.55f, -1.7f}, {}, glm::vec3(1.2f)});
  Shape(w, tick, "Short", MeshKind::Box, kTick,
        {{-0.45f, 0.0f, -0.3f}, {0.0f, 130.0f, 0.0f}, {0.35f, 0.15f, 0.95f}});
  // The yaws of the two strokes, 130 and 36 degrees, differ by 94, which makes the near right
  // angle of the tick.
  Shape(w, tick, "Long", MeshKind::Box, kTick,
        {{0.45f, 0.0f, 0.15f}, {0.0f, 36.0f, 0.0f}, {0.35f, 0.15f, 1.9f}});
}

void Lock(eng::World& w, eng::SceneObject& island) {
  eng::SceneObject& lock = Node(w, island, "Lock", {{0.0f, 0.6f, -1.6f}, {}, glm::vec3(1.2f)});
  Shape(w, lock, "Body", MeshKind::Box, kLock, {{0.0f, 0.0f, -0.3f}, {}, {1.3f, 0.3f, 1.0f}});
  for (float x : {-0.42f, 0.42f})
    Shape(w, lock, "Shackle", MeshKind::Box, kLock, {{x, 0.0f, 0.45f}, {}, {0.18f, 0.2f, 0.7f}});
  // The crossbar closes the two uprights: they are 0.84 apart and 0.18 wide, so 1.02 reaches
  // exactly to their outer edges.
  Shape(w, lock, "Shackle", MeshKind::Box, kLock, {{0.0f, 0.0f, 0.8f}, {}, {1.02f, 0.2f, 0.18f}});
}

void Trees(eng::World& w, eng::SceneObject& island, int i) {
  // Each spot is about 2.8 from the centre, well inside the radius of 4, and off to the side,
  // which leaves the middle free for the tick or lock and the number.
  const glm::vec2 spots[] = {{-2.6f, 1.2f}, {-2.3f, -1.6f}, {2.7f, 0.6f}};
  for (int t = 0; t < 3; ++t) {
    const glm::vec2 at = spots[(t + i) % 3];
    eng::SceneObject& tree = Node(w, island, "Tree", {{at.x, 0.5f, at.y}});
    Shape(w, tree, "Trunk", MeshKind::Cylinder, {0.45f, 0.30f, 0.18f, 1.0f},
          {{0.0f, 0.3f, 0.0f}, {}, {0.2f, 0.6f, 0.2f}});
    Shape(w, tree, "Crown", MeshKind::Cone, {0.15f, 0.50f, 0.22f, 1.0f},
          {{0.0f, 0.95f, 0.0f}, {}, {0.9f, 1.1f, 0.9f}});
  }
}

// The level's number on a badge that follows the island across the screen.
void Number(eng::World& w, eng::SceneObject& island, int i, IslandState state) {
  eng::SceneObject& badge = Node(w, island, "Number", {{0.0f, 1.2f, 1.3f}});
  badge.AddComponent<eng::RectTransform>().sizeDelta = {150.0f, 150.0f};
  // Finished and locked badges share the colour of the tick and the lock, so the mark and the
  // number read as one.
  badge.AddComponent<eng::Image>().color = state == IslandState::current  ? palette::kGold
                                           : state == IslandState::locked ? kLock
                                                                          : kTick;
  eng::SceneObject& label = Node(w, badge, "Text");
  label.AddComponent<eng::RectTransform>().sizeDelta = {150.0f, 150.0f};
  auto& text = label.AddComponent<eng::Text>();
  // Islands count from 0 but levels are shown from 1.
  text.text = std::to_string(i + 1);
  text.fontSize = 88;
  // Dark digits on the gold badge, white ones on the darker green and grey.
  text.color = state == IslandState::current ? glm::vec4(0.1f, 0.1f, 0.15f, 1.0f) : glm::vec4(1.0f);
}

eng::SceneObject& Island(eng::World& w, eng::SceneObject& map, int i, IslandState state) {
  eng::SceneObject& island = Node(w, map, "Island" + std::to_string(i), {IslandAt(i)});
  // The beach is 1 wider than the grass and its top is at 0.3 against the grass's 0.5, so it shows
  // as a ring of sand half a unit wide.
  Shape(w, island, "Beach", MeshKind::Cylinder, kSand,
        {{0.0f, -0.1f, 0.0f}, {}, {2.0f * kRadius + 1.0f, 0.8f, 2.0f * kRadius + 1.0f}});
  Shape(w, island, "Grass", MeshKind::Cylinder,
        state == IslandState::locked ? kLockedGrass : Grass(i),
        {{}, {}, {2.0f * kRadius, 1.0f, 2.0f * kRadius}});
  Trees(w, island, i);
  // The current island gets neither mark; its gold badge and the car set it apart.
  if (state == IslandState::finished) Tick(w, island);
  if (state == IslandState::locked) Lock(w, island);
  Number(w, island, i, state);
  return island;
}

// Stepping stones from one island to the next.
void Path(eng::World& w, eng::SceneObject& map, int i) {
  // Island i + 1 must exist, so the caller leaves out the last island. Between islands 0 and 1 the
  // stones land at x -1.4, z 4.2 and x 1.4, z 9.8, the first one just past the edge of the beach.
  const glm::vec3 from = IslandAt(i), to = IslandAt(i + 1);
  for (float t : {0.3f, 0.7f}) {
    Shape(w, map, "Stone", MeshKind::Cylinder, kSand,
          {glm::mix(from, to, t) + glm::vec3(0.0f, -0.2f, 0.0f), {}, {1.0f, 0.5f, 1.0f}});
  }
}

constexpr int kTopPartLevel = 4;
constexpr int kVehicleDemoScene = 1;

// A "?" badge standing where the display would, shown by it for a car never driven.
eng::SceneObject& QuestionMark(eng::World& w, eng::SceneObject& island, glm::vec3 at) {
  // A child of the island rather than of the car, so it does not take on the car's turn of 20
  // degrees.
  eng::SceneObject& badge =
      Node(w, island, "QuestionMark", {at + glm::vec3(0.0f, 0.6f, 0.0f)}, false);
  badge.AddComponent<eng::RectTransform>().sizeDelta = {130.0f, 130.0f};
  badge.AddComponent<eng::Image>().color = kLock;
  eng::SceneObject& label = Node(w, badge, "Text");
  label.AddComponent<eng::RectTransform>().sizeDelta = {130.0f, 130.0f};
  auto& text = label.AddComponent<eng::Text>();
  text.text = "?";
  text.fontSize = 96;
  text.color = palette::kGold;
  return badge;
}

// A car display: the car of the same name with the nitro, wheels and roller saved for it.
void Car(eng::World& w, eng::SceneObject& island, const std::string& name, glm::vec3 at) {
  eng::SceneObject& car = Node(w, island, name, {at, {0.0f, 20.0f, 0.0f}});
  Shape(w, car, "Body", MeshKind::Box, palette::kCarBody,
        {{0.0f, 0.35f, 0.0f}, {}, {1.0f, 0.45f, 1.8f}});
  Shape(w, car, "Cabin", MeshKind::Box, palette::kGlass,
        {{0.0f, 0.75f, -0.2f}, {}, {0.8f, 0.35f, 0.8f}});
  auto& display = car.AddComponent<CarVisualiser>();
  for (int l = 0; l <= kTopPartLevel; ++l) {
    const std::string n = std::to_string(l);
    eng::SceneObject& nitro = Node(w, car, "Nitro" + n, {}, false);
    eng::SceneObject& roller = Node(w, car, "Roller" + n, {}, false);
    // Level 0 is added as an empty node as well, so that the index in these two lists equals the
    // level.
    display.nitros.emplace_back(&nitro);
    display.rollers.emplace_back(&roller);
    if (l == 0) continue;  // level 0: nothing fitted
    // The cylinder stands upright by default; a quarter turn about x lays the tank along the car,
    // and one about z lays the drum and the wheels across it.
    Shape(w, nitro, "Tank", MeshKind::Cylinder, palette::Level(l),
          {{0.0f, 0.45f, -1.0f}, {90.0f, 0.0f, 0.0f}, {0.3f, 0.3f, 0.3f}});
    Shape(w, roller, "Drum", MeshKind::Cylinder, palette::Level(l),
          {{0.0f, 0.25f, 1.05f}, {0.0f, 0.0f, 90.0f}, {0.35f, 1.0f, 0.35f}});
  }
  // The wheel list starts at level 1.
  for (int l = 1; l <= kTopPartLevel; ++l) {
    eng::SceneObject& wheels = Node(w, car, "Wheels" + std::to_string(l), {}, false);
    // Here the index is the level minus one: level 1 is at 0 and level 4 at 3. All four wheels
    // hang under one node, so a set is handled as a single object.
    display.wheels.emplace_back(&wheels);
    for (float x : {-0.55f, 0.55f}) {
      for (float z : {-0.6f, 0.6f}) {
        Shape(w, wheels, "Wheel", MeshKind::Cylinder, palette::Level(l),
              {{x, 0.2f, z}, {0.0f, 0.0f, 90.0f}, {0.45f, 0.2f, 0.45f}});
      }
    }
  }
  display.questionMark = &QuestionMark(w, island, at);
}

// Rewarded videos are the ad manager's, kept from the first scene; a map opened without it
// offers none.
void VideoPanel(eng::World& w, eng::SceneObject& canvas) {
  using namespace prefab;
  AddMng* ads = w.FindObjectOfType<AddMng>();
  // Leaves before anything is created, so without an ad manager there is neither a button nor a
  // panel.
  if (!ads) return;
  // Shares its row with the test drive button at -265: the centres are 530 apart and each button
  // is 500 wide, which leaves a gap of 30.
  eng::Button& open = Button(w, canvas, "VideoButton", "Watch a video", {0.5f, 0.0f},
                             {265.0f, 360.0f}, {500.0f, 130.0f}, palette::kVideo);
  eng::SceneObject& panel = Panel(w, canvas, "VideoPanel", {0.05f, 0.07f, 0.12f, 0.85f});
  OnLayer(panel, CanvasLayer::flowPanels);
  Label(w, panel, "Title", "Watch a short video to support the game?", {0.5f, 0.5f}, {0.0f, 300.0f},
        {960.0f, 140.0f}, 64);
  eng::Button& watch = Button(w, panel, "WatchButton", "Watch", {0.5f, 0.5f}, {0.0f, 0.0f},
                              {520.0f, 160.0f}, palette::kVideo);
  eng::Button& close = Button(w, panel, "CloseButton", "Close", {0.5f, 0.5f}, {0.0f, -220.0f},
                              {480.0f, 130.0f}, palette::kDecline);
  auto& closer = panel.AddComponent<CloseB>();
  // The panel starts hidden. The button that opens it sits on the canvas, outside the panel, and
  // so stays in view.
  panel.SetActive(false);
  // The captured references name scene objects, not locals of this function, so the handlers still
  // work after it returns, for as long as the scene's objects live.
  OnClick(open, closer, "SetActive", [&panel] { panel.SetActive(true); });
  OnClick(watch, *ads, "ShowRewardedAdd", [ads] { ads->ShowRewardedAdd(); });
  // The watch button has two handlers, one that asks for the video and this one, which puts the
  // panel away.
  OnClick(watch, closer, "Close", [&closer] { closer.Close(); });
  OnClick(close, closer, "Close", [&closer] { closer.Close(); });
}

// The map's interface: move between islands, play the chosen level, test drive, watch a video.
void BuildMapButtons(eng::World& world, MapSceneCam& cam) {
  using namespace prefab;
  eng::SceneObject& canvas = Canvas(world, "MapCanvas");
  OnLayer(canvas, CanvasLayer::hud);
  const glm::vec4 blue{0.20f, 0.45f, 0.90f, 1.0f}, green{0.20f, 0.70f, 0.30f, 1.0f};
  eng::Button& up = Button(world, canvas, "UpButton", "Up", {1.0f, 0.5f}, {-130.0f, 120.0f},
                           {200.0f, 160.0f}, blue);
  eng::Button& down = Button(world, canvas, "DownButton", "Down", {1.0f, 0.5f}, {-130.0f, -120.0f},
                             {200.0f, 160.0f}, blue);
  eng::Button& play = Button(world, canvas, "PlayButton", "Play", {0.5f, 0.0f}, {0.0f, 180.0f},
                             {520.0f, 160.0f}, green);
  OnClick(up, cam, "TargetUp", [&cam] { cam.TargetUp(); });
  OnClick(down, cam, "TargetDown", [&cam] { cam.TargetDown(); });
  OnClick(play, cam, "LoadLevel", [&cam] { cam.LoadLevel(); });

  eng::Button& demo = Button(world, canvas, "TestDriveButton", "Test drive", {0.5f, 0.0f},
                             {-265.0f, 360.0f}, {500.0f, 130.0f}, palette::kSpend);
  // Unlike the three buttons above, this one acts on the world directly and leaves the camera's
  // chosen level alone.
  OnClick(demo, cam, "LoadVehicleDemo", [&world] { world.LoadScene(kVehicleDemoScene); });
  VideoPanel(world, canvas);
  Label(world, canvas, "SaveNotice", "", {0.5f, 1.0f}, {0.0f, -19.0f}, {1040.0f, 38.0f}, 30)
      .object()
      .AddComponent<SaveNotice>();
}

}  // namespace

void BuildMapScene(eng::World& world) {
  using namespace prefab;
  const MapProgress progress = ReadMapProgress(world.store());
  eng::SceneObject& sun = world.CreateObject("Sun");
  sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun.AddComponent<eng::Light>().kind = eng::LightKind::Directional;
  eng::SceneObject& path = world.CreateObject("MapPath");
  auto& cam = world.CreateObject("MapCamera").AddComponent<MapSceneCam>();
  cam.object().SetTag(eng::Camera::kMainCameraTag);
  cam.object().AddComponent<eng::Camera>().farClipPlane = 300.0f;
  // The island and the next one up the zigzag fit across a 2:3 screen, and so on any taller one.
  auto& fit = cam.object().AddComponent<eng::CameraFit>();
  fit.designAspect = kFramedAspect;
  fit.Fit();
  const float length = kSpacing * static_cast<float>(kLevelCount);
  Shape(world, path, "Sea", MeshKind::Plane, kSea,
        {{0.0f, -0.6f, 0.5f * length}, {}, {200.0f, 1.0f, length + 150.0f}});

  // atan2(28, 10) is about 70 degrees, the downward tilt that points each stop at the centre of
  // its island.
  const float pitch = glm::degrees(std::atan2(kStopOffset.y, -kStopOffset.z));
  for (int i = 0; i < kLevelCount; ++i) {
    const IslandState state = progress.StateOf(i);
    eng::SceneObject& island = Island(world, path, i, state);
    if (i + 1 < kLevelCount) Path(world, path, i);
    if (state == IslandState::current) {
      Car(world, island, "Car", {0.0f, 0.5f, -1.6f});
      // Only the current island is added, so the list ends up with one entry; it holds the island,
      // not the car on it.
      cam.cars.push_back(&island);
    } else if (state == IslandState::locked) {
      // Every level scene drives the car named "Car"; a locked level's car is one the player
      // has never driven, so nothing is saved under its name and its display asks "?".
      Car(world, island, "Car" + std::to_string(i + 1), {2.2f, 0.5f, -1.8f});
    }
    auto& tapArea = island.AddComponent<eng::BoxCollider>();
    // Covers the beach's full width of 9, so a tap on the sand counts as well as one on the grass.
    tapArea.size = {2.0f * kRadius + 1.0f, 1.0f, 2.0f * kRadius + 1.0f};
    auto& tap = island.AddComponent<IslandTap>();
    tap.cam = &cam;
    // An index into cam.targets. It holds because every pass adds exactly one stop, in island
    // order; skipping an island here would shift all the later ones.
    tap.stop = i;
    eng::SceneObject& stop = world.CreateObject("Stop" + std::to_string(i), &path);
    stop.transform().SetLocalPosition(IslandAt(i) + kStopOffset);
    stop.transform().SetLocalEulerAngles({pitch, 0.0f, 0.0f});
    cam.targets.push_back(&stop);
  }
  cam.level = progress.current;
  // A count, one more than the highest island index, while level above is an index from 0.
  cam.maxlevel = kLevelCount;
  cam.goPseed = 40.0f;
  cam.rotateSpeed = 4.0f;
  // Has to come after the loop, which fills the targets. The path is never moved and the camera
  // has no parent, so the stop's pose can be used for the camera as it is.
  const eng::Transform& start = cam.targets[progress.current]->transform();
  cam.transform().SetLocalPosition(start.position());
  cam.transform().SetLocalRotation(start.rotation());

  BuildMapButtons(world, cam);
  BuildJuice(world);
}

}  // namespace game
