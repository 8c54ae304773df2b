/*
 * Writes what a finger could reach on the screen to a JSON file, for the dump-layout scenario
 * command. DumpLayout collects buttons from the interface, then projects docks, upgraders, cars
 * and islands through the main camera. For these, Bounds gathers colliders and meshes into a
 * Projected, and Add3d drops items that are off screen or covered at their centre by the
 * interface.
 */
#include "game/scenes/LayoutCommands.h"

#include <array>
#include <fstream>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/runner/Scenario.h"
#include "engine/ui/Button.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"
#include "game/board/Upgrader.h"
#include "game/flow/IslandTap.h"
#include "game/flow/Tags.h"

namespace game {
namespace {

// Written as two corners, not corner and size: min (10, 20) with size (100, 50) gives [10, 20,
// 110, 70].
nlohmann::json Rect(const eng::ScreenRect& r) {
  return nlohmann::json::array({r.min.x, r.min.y, r.max().x, r.max().y});
}

// Screen bounds of a world box; false when part of it is behind the camera.
struct Projected {
  // The limits start inverted, so the first point added replaces both.
  glm::vec2 lo{1e30f};
  glm::vec2 hi{-1e30f};
  bool inFront = true;
  bool allBehind = true;
  bool any = false;

  void Add(const eng::Camera& cam, const glm::mat4& toWorld, glm::vec3 lo3, glm::vec3 hi3) {
    for (int i = 0; i < 8; ++i) {
      // Each bit of i picks the low or high side of one axis: i = 5 takes high x, low y, high z.
      const glm::vec3 local{i & 1 ? hi3.x : lo3.x, i & 2 ? hi3.y : lo3.y, i & 4 ? hi3.z : lo3.z};
      const glm::vec3 p = cam.WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(local, 1.0f)));
      // A corner at or before the near plane still widens the rectangle; the flags let Add3d drop
      // an item that is wholly behind and mark one that is partly so.
      if (p.z <= cam.nearClipPlane)
        inFront = false;
      else
        allBehind = false;
      lo = glm::min(lo, glm::vec2(p));
      hi = glm::max(hi, glm::vec2(p));
      any = true;
    }
  }
};

// The colliders of the object, and when asked the unit meshes shown in its subtree.
void Bounds(const eng::Camera& cam, eng::SceneObject& o, bool meshes, Projected& out) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components()) {
    if (!c->enabled() || c->destroyed()) continue;
    if (const auto* box = eng::ComponentCast<eng::BoxCollider>(c.get())) {
      const glm::vec3 half = 0.5f * box->size;
      // A box goes through the object's transform and keeps its rotation. Other colliders give
      // bounds already in world space, hence the identity matrix below.
      out.Add(cam, o.transform().localToWorld(), box->center - half, box->center + half);
    } else if (const auto* col = eng::ComponentCast<eng::Collider>(c.get())) {
      const eng::Aabb box = col->bounds();
      out.Add(cam, glm::mat4(1.0f), box.min, box.max);
    } else if (meshes && eng::ComponentCast<eng::MeshRenderer>(c.get())) {
      out.Add(cam, o.transform().localToWorld(), glm::vec3(-0.5f), glm::vec3(0.5f));
    }
  }
  // Without meshes the children are not visited, so a car or an island counts by its own colliders
  // alone.
  if (!meshes) return;
  for (eng::Transform* child : o.transform().children()) {
    // An upgrader on a dock is an item of its own.
    if (!child->object().GetComponent<Upgrader>()) Bounds(cam, child->object(), meshes, out);
  }
}

void AddItem(nlohmann::json& items, const char* kind, const eng::SceneObject& o,
             const eng::ScreenRect& r) {
  items.push_back({{"kind", kind}, {"path", o.Path()}, {"rect", Rect(r)}});
}

// Only what shows on screen, and not under an interface element, is there for a finger.
void Add3d(nlohmann::json& items, const eng::Camera& cam, const eng::Interface* ui,
           const char* kind, eng::SceneObject& o, bool meshes) {
  Projected p;
  Bounds(cam, o, meshes, p);
  if (!p.any || p.allBehind) return;
  const eng::ScreenRect r{p.lo, p.hi - p.lo};
  const eng::ScreenRect view = eng::Screen::ViewportIn(cam.world());
  // The comparisons are strict, so a rectangle that only touches the viewport's edge is left out.
  const bool shows = r.min.x < view.max().x && view.min.x < r.max().x && r.min.y < view.max().y &&
                     view.min.y < r.max().y;
  if (!shows || (ui && ui->IsOverElement(r.center()))) return;
  AddItem(items, kind, o, r);
  if (!p.inFront) items.back()["behind"] = true;
}

void DumpLayoutTo(eng::ScenarioContext& ctx, const eng::CommandTable::Args& a) {
  std::ofstream f(a[0]);
  if (!f) throw eng::ScenarioError("cannot write '" + a[0] + "'");
  f << DumpLayout(ctx.world).dump(1) << "\n";
}

}  // namespace

nlohmann::json DumpLayout(eng::World& world) {
  nlohmann::json items = nlohmann::json::array();
  auto* ui = world.GetSystem<eng::Interface>();
  if (ui) {
    // Layout runs first so that the rectangles read below are current.
    ui->Layout();
    for (eng::Button* b : world.FindObjectsOfType<eng::Button>()) {
      const auto* rect = b->object().GetComponent<eng::RectTransform>();
      if (!b->isActiveAndEnabled() || !rect) continue;
      // Only what lies on top at its centre takes a press.
      if (ui->ButtonAt(rect->screenRect().center()) == b)
        AddItem(items, "button", b->object(), rect->screenRect());
    }
  }
  // Without a main camera the 3D items are left out, but the buttons and screen sizes are still
  // reported.
  if (const eng::Camera* cam = eng::Camera::Main(world)) {
    for (eng::SceneObject* o : world.FindObjectsWithTag(tag::kDock))
      Add3d(items, *cam, ui, "dock", *o, true);
    for (Upgrader* u : world.FindObjectsOfType<Upgrader>()) {
      Add3d(items, *cam, ui, "upgrader", u->object(), true);
      // Add3d may have skipped this upgrader, and then the last item belongs to something else.
      // Comparing paths keeps the dock off the wrong entry.
      if (!items.empty() && items.back()["path"] == u->object().Path() && u->targetDock)
        items.back()["dock"] = u->targetDock->Path();
    }
    for (eng::SceneObject* o : world.FindObjectsWithTag(tag::kPlayer))
      Add3d(items, *cam, ui, "car", *o, false);
    for (IslandTap* t : world.FindObjectsOfType<IslandTap>())
      Add3d(items, *cam, ui, "island", t->object(), false);
  }
  const glm::vec2 screen = eng::Screen::SizeIn(world);
  return {{"screen", {screen.x, screen.y}},
          {"viewport", Rect(eng::Screen::ViewportIn(world))},
          {"safe", Rect(eng::Screen::SafeAreaIn(world))},
          {"items", items}};
}

void AddLayoutCommands(eng::Scenario& s) {
  s.AddCommand("dump-layout", 1, 1, "dump-layout FILE", DumpLayoutTo);
}

}  // namespace game
