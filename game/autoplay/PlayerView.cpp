/*
 * Takes a snapshot of what a player could see and press in the current frame: buttons, car, board
 * and a free spot to tap. Buttons and the tap spot go through the interface's hit tests, so
 * whatever a panel covers drops out without any knowledge of panels. The snapshot holds plain
 * pointers to live objects, so it is good only until the next frame runs. One lookup finds a
 * button by title, and a text form of the snapshot explains stalls.
 */
#include "game/autoplay/PlayerView.h"

#include <cstdlib>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/DockScript.h"
#include "game/board/Upgrader.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/SavedState.h"
#include "game/services/AdService.h"

namespace game {
namespace {

// Where on the track a finger would tap: the upper half of the safe area, above the board.
constexpr glm::vec2 kTapSpots[] = {
    {0.5f, 0.78f}, {0.5f, 0.68f}, {0.32f, 0.74f}, {0.68f, 0.74f}, {0.5f, 0.88f}};

// "lv.3" reads 3; a label that is not one reads as `fallback`.
int LevelOnLabel(const eng::Text* t, int fallback) {
  // A search that may only start at 0 is a prefix test; the number begins after those three
  // characters.
  if (!t || t->text.rfind("lv.", 0) != 0) return fallback;
  return std::atoi(t->text.c_str() + 3);
}

// Collects the buttons a finger could reach. Those that are not interactable are kept but marked,
// so Describe can show them as off while Button skips them.
void SeeButtons(eng::World& world, eng::Interface& ui, PlayerView& v) {
  ui.Layout();
  for (eng::Button* b : world.FindObjectsOfType<eng::Button>()) {
    if (!b->isActiveAndEnabled()) continue;
    auto* rect = b->object().GetComponent<eng::RectTransform>();
    if (!rect) continue;
    const glm::vec2 centre = rect->screenRect().center();
    // Only what lies on top at its centre can be pressed there.
    if (ui.ButtonAt(centre) != b) continue;
    PlayerView::SeenButton seen{b, centre, "", "", b->interactable};
    for (eng::Text* t : b->object().GetComponentsInChildren<eng::Text>()) {
      // The first label with text is the title and the rest join into the detail: "Buy", "120" and
      // "x2" give the title "Buy" and the detail "120 x2".
      if (seen.title.empty()) {
        seen.title = t->text;
      } else {
        seen.detail += (seen.detail.empty() ? "" : " ") + t->text;
      }
    }
    v.buttons.push_back(std::move(seen));
  }
}

// Marks the view as a level and reads the car, preferring the labels the player sees to the fields
// behind them.
void SeeCar(eng::World& world, const CarLevelManager& clm, const eng::Camera* cam, PlayerView& v) {
  v.levelScene = true;
  v.money = clm.moneyText ? std::atol(clm.moneyText->text.c_str()) : 0;
  v.income = Read(world.store(), saved::income);
  // Slots are indexed by the enum's value, the same way Fit and Describe read them.
  auto at = [&v](UpgraderType t) -> int& { return v.car[static_cast<size_t>(t)]; };
  at(UpgraderType::nitro) = LevelOnLabel(clm.nitroLevelText.get(), clm.nitroLevel);
  at(UpgraderType::wheel) = LevelOnLabel(clm.wheelLevelText.get(), clm.wheelLevel);
  at(UpgraderType::engine) = LevelOnLabel(clm.engineLevelText.get(), clm.engineLevel);
  at(UpgraderType::roller) = LevelOnLabel(clm.rollerLevelText.get(), clm.rollerLevel);
  // Digger and chain show as models on the car, not as labels.
  at(UpgraderType::digger) = clm.diggerLevel;
  at(UpgraderType::chain) = clm.chainLevel;
  v.carZ = clm.transform().localPosition().z;
  v.obstaclesLeft = static_cast<int>(clm.obstacles.size());
  if (cam) {
    const glm::vec3 p = cam->WorldToScreenPoint(clm.transform().position());
    // Tells only that the car is in front of the camera; the screen's edges are not checked.
    v.carOnScreen = p.z > 0.0f;
    v.carScreen = {p.x, p.y};
  }
}

// Docks are counted even without a camera, but an upgrader needs a screen point to be dragged
// from, so those behind the camera are left out.
void SeeBoard(eng::World& world, const eng::Camera* cam, PlayerView& v) {
  for (DockScript* d : world.FindObjectsOfType<DockScript>()) {
    ++v.docks;
    if (d->isEmpty) ++v.freeDocks;
  }
  if (!cam) return;
  for (Upgrader* u : world.FindObjectsOfType<Upgrader>()) {
    const glm::vec3 p = cam->WorldToScreenPoint(u->transform().position());
    if (p.z <= 0.0f) continue;
    // One being moved or flying back is listed but not resting, and Fit and Merge pass it over.
    const bool resting = u->moveState == MoveState::idle && !u->flyingBack();
    v.board.push_back({u, u->upgraderType, u->level, {p.x, p.y}, resting});
  }
}

}  // namespace

// SeeButtons comes first because it runs the layout that the hit tests for the tap spot use too.
// Without a car the view is no level scene, and the player only handles ads and panels.
PlayerView PlayerView::Look(eng::World& world) {
  PlayerView v;
  if (auto* ads = world.GetSystem<AdService>()) {
    v.adShowing = ads->showing() != AdService::Showing::none;
  }
  auto* ui = world.GetSystem<eng::Interface>();
  if (ui) SeeButtons(world, *ui, v);
  const eng::Camera* cam = eng::Camera::Main(world);
  if (const CarLevelManager* clm = world.FindObjectOfType<CarLevelManager>()) {
    SeeCar(world, *clm, cam, v);
    SeeBoard(world, cam, v);
  }
  if (ui) {
    const eng::ScreenRect safe = ui->safeArea();
    for (glm::vec2 f : kTapSpots) {
      // With a safe area from (0, 100) sized 1000 by 2000, the first spot lands at (500, 1660).
      // The first one with no element over it is taken; if all are covered, tapPoint stays unset
      // and no tap is made.
      const glm::vec2 at = safe.min + f * safe.size;
      if (!ui->IsOverElement(at)) {
        v.tapPoint = at;
        break;
      }
    }
  }
  return v;
}

// Compares the whole title and gives null when no usable button has it. The pointer leads into
// this view's list and lasts no longer than the view.
const PlayerView::SeenButton* PlayerView::Button(const std::string& title) const {
  for (const SeenButton& b : buttons) {
    if (b.usable && b.title == title) return &b;
  }
  return nullptr;
}

std::string PlayerView::Describe() const {
  std::string s = "money " + std::to_string(money) + ", car";
  for (UpgraderType t : {UpgraderType::nitro, UpgraderType::wheel, UpgraderType::engine,
                         UpgraderType::roller, UpgraderType::digger, UpgraderType::chain}) {
    s += std::string(" ") + UpgraderTypeName(t) + " " + std::to_string(car[static_cast<size_t>(t)]);
  }
  // Shows occupied docks out of all: 8 docks with 5 free read as "board 3/8".
  s += ", board " + std::to_string(docks - freeDocks) + "/" + std::to_string(docks);
  if (!board.empty()) {
    s += " (";
    for (size_t i = 0; i < board.size(); ++i) {
      s += (i ? " " : "") + std::string(UpgraderTypeName(board[i].type)) +
           std::to_string(board[i].level);
    }
    s += ")";
  }
  s += ", buttons:";
  for (const SeenButton& b : buttons) {
    s += " [" + b.title + (b.detail.empty() ? "" : " " + b.detail) + (b.usable ? "" : " (off)") +
         "]";
  }
  s += ", obstacles left " + std::to_string(obstaclesLeft);
  return s;
}

}  // namespace game
