#include "game/scenes/BoardPrefab.h"

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/DockScript.h"
#include "game/board/Upgrader.h"
#include "game/flow/Tags.h"
#include "game/presentation/UpgraderJuice.h"
#include "game/scenes/BoardLayout.h"
#include "game/scenes/BoardMount.h"
#include "game/scenes/LazyModel.h"
#include "game/scenes/LevelLayout.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Shapes.h"

namespace game {
namespace {

using eng::MeshKind;
using prefab::Node;
using prefab::Pose;
using prefab::Shape;

constexpr int kColumns = BoardLayout::kColumns;
constexpr int kRows = BoardLayout::kRows;
constexpr int kFirstDock = 2;  // the middle of the top row
constexpr float kDockSize = 0.55f;
constexpr float kUpgraderSize = 0.42f;
// The surface lies this far behind the docks, seen from the camera.
constexpr float kSurfaceGap = 0.2f;

eng::BoxCollider& Box(eng::SceneObject& o, glm::vec3 size, bool trigger, int layer) {
  auto& box = o.AddComponent<eng::BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  o.SetLayer(layer);
  return box;
}

// The looks of one kind, one per level: the part's model, facing the camera, larger at each
// level and in the level's colours, built when first shown.
void Looks(eng::World& w, eng::SceneObject& parent, const char* stem, int levels, PartModel model,
           glm::vec3 euler, float size, eng::List<eng::Ptr<eng::SceneObject>>& out) {
  for (int l = 0; l < levels; ++l) {
    const float s = size * (0.34f + 0.03f * static_cast<float>(l));
    eng::SceneObject& look = Node(w, parent, stem + std::to_string(l), {{}, euler, glm::vec3(s)});
    auto& lazy = look.AddComponent<LazyModel>();
    lazy.model = model;
    lazy.level = l;
    look.SetActive(false);
    out.emplace_back(&look);
  }
}

// What a held upgrader shows: it lifts toward the camera and grows, over a shadow on the board;
// a merge partner under it glows.
void UpgraderLooks(eng::World& w, eng::SceneObject& t, eng::SceneObject& looks, Upgrader& u) {
  auto& juice = t.AddComponent<UpgraderJuice>();
  juice.upgrader = &u;
  juice.looks = &looks;
  // On the surface behind the docks, facing the camera.
  juice.shadow = &prefab::Blob(w, t, "Shadow", palette::kShadow,
                               {{0.04f, -0.05f, kSurfaceGap - 0.03f},
                                {-90.0f, 0.0f, 0.0f},
                                glm::vec3(kUpgraderSize * 1.5f)});
  juice.shadow->SetActive(false);
  juice.glow =
      &prefab::Blob(w, t, "Glow", {1.0f, 0.95f, 0.5f, 0.8f},
                    {{0.0f, 0.0f, 0.1f}, {-90.0f, 0.0f, 0.0f}, glm::vec3(kUpgraderSize * 2.4f)});
  juice.glow->SetActive(false);
}

eng::SceneObject& UpgraderTemplate(eng::World& w) {
  eng::SceneObject& t = w.CreateTemplate("Upgrader");
  t.SetTag(tag::kUpgrader);
  Box(t, glm::vec3(kUpgraderSize), true, layout::kUpgraderLayer);
  auto& u = t.AddComponent<Upgrader>();
  u.upgraderType = UpgraderType::none;
  u.level = 1;
  u.getPosSpeed = 12.0f;
  u.mask = eng::LayerBit(layout::kSurfaceLayer);
  u.maskForCar = eng::LayerBit(layout::kCarLayer);
  // Back from the surface to the docks' plane, toward the camera.
  const float pitch = glm::radians(layout::kCameraPitch);
  const glm::vec3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
  u.offsetToHit = -(kSurfaceGap - 0.025f) * forward;
  u.upgradertypeCount = 4;
  u.sphere = &Shape(w, t, "Sphere", MeshKind::Sphere, {1.0f, 1.0f, 0.6f, 0.35f},
                    {{}, {}, glm::vec3(kUpgraderSize * 1.3f)});

  // The level label on a badge at the upper right; at the top level it reads "MAX" in green.
  eng::SceneObject& badge = Node(w, t, "Badge", {{0.16f, 0.16f, -0.25f}});
  auto& image = badge.AddComponent<eng::Image>();
  image.sprite = "badge";
  image.color = {0.1f, 0.1f, 0.15f, 0.85f};
  Shape(w, badge, "Disc", MeshKind::Cylinder, {0.1f, 0.1f, 0.15f, 1.0f},
        {{}, {90.0f, 0.0f, 0.0f}, {0.14f, 0.01f, 0.14f}});
  eng::SceneObject& label = Node(w, badge, "Level");
  auto& text = label.AddComponent<eng::Text>();
  text.text = "1";
  text.fontSize = 32;
  u.levelText = &text;

  eng::SceneObject& looks = Node(w, t, "Looks");
  Looks(w, looks, "wheel", 5, PartModel::wheel, {0.0f, 90.0f, 0.0f}, 1.0f, u.wheels);
  Looks(w, looks, "nitro", 5, PartModel::nitro, {0.0f, 0.0f, -20.0f}, 1.0f, u.nitros);
  Looks(w, looks, "engine", 5, PartModel::engine, {-25.0f, 20.0f, 0.0f}, 1.0f, u.engines);
  // A roller is long: at its own scale its top levels would reach over the next column.
  Looks(w, looks, "roller", 5, PartModel::roller, {-20.0f, 0.0f, 15.0f}, 0.55f, u.rollers);
  Looks(w, looks, "digger", 3, PartModel::digger, {-10.0f, 180.0f, 0.0f}, 1.1f, u.diggers);
  Looks(w, looks, "chain", 3, PartModel::chain, {0.0f, 0.0f, 30.0f}, 1.1f, u.chains);
  UpgraderLooks(w, t, looks, u);
  return t;
}

}  // namespace

BoardPrefab BuildBoard(eng::World& world, eng::SceneObject& camera) {
  BoardPrefab out;
  out.upgraderTemplate = &UpgraderTemplate(world);

  // The board shares the camera's pose, so its places are the camera's view coordinates.
  eng::SceneObject& board = world.CreateObject("Board");
  board.transform().SetPositionAndRotation(camera.transform().position(),
                                           camera.transform().rotation());
  board.AddComponent<BoardMount>().target = &camera;
  out.board = &board;
  auto& places = board.AddComponent<BoardLayout>();
  places.camera = camera.GetComponent<eng::Camera>();
  places.depth = layout::kBoardDepth;
  places.surfaceGap = kSurfaceGap;

  places.surface =
      &Shape(world, board, "Surface", MeshKind::Box, {0.12f, 0.16f, 0.28f, 0.88f},
             {{0.0f, 0.0f, layout::kBoardDepth + kSurfaceGap}, {}, {1.0f, 1.0f, 0.05f}});
  Box(*places.surface, glm::vec3(1.0f), false, layout::kSurfaceLayer);

  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const int i = row * kColumns + col;
      eng::SceneObject& dock = Node(world, board, "Dock" + std::to_string(i), {});
      places.docks.emplace_back(&dock);
      dock.SetTag(tag::kDock);
      Box(dock, {kDockSize, kDockSize, 0.3f}, true, layout::kDockLayer);
      Shape(world, dock, "Pad", MeshKind::RoundedBox, {0.22f, 0.28f, 0.45f, 1.0f},
            {{0.0f, 0.0f, kSurfaceGap - 0.04f}, {}, {kDockSize, kDockSize, 0.04f}});
      auto& ds = dock.AddComponent<DockScript>();
      ds.upgrader = out.upgraderTemplate;
      ds.dockNumber = "dock" + std::to_string(i);
      ds.dockNumber2 = "dock" + std::to_string(i) + "type";
      if (i == kFirstDock) out.firstDock = &ds;
    }
  }
  places.Place();
  return out;
}

}  // namespace game
