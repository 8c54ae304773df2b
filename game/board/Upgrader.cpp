#include "game/board/Upgrader.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/DockScript.h"
#include "game/board/GameplayController.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SavedState.h"
#include "game/flow/Tags.h"
#include "game/presentation/Juice.h"
#include "game/services/EventNames.h"
#include "game/services/PublisherAnalytics.h"

namespace game {

namespace {

eng::Camera& MainCamera(eng::World& w) {
  return eng::Deref(eng::Camera::Main(w), "main camera");
}

glm::vec3 PointerOnScreen(eng::World& w) {
  const glm::vec2 p = eng::Deref(w.GetSystem<eng::Input>(), "Input").pointerPosition();
  return {p.x, p.y, 0.0f};
}

void ReportUpgrade(eng::World& w, const char* key, int level) {
  if (auto* analytics = w.GetSystem<PublisherAnalytics>()) {
    // One bag refilled for every report, so a merge or a fit does not allocate one.
    static EventParameters report;
    report.Clear();
    analytics->CustomEvent(event::kUpgrade, Read(w.store(), saved::fakeLevelNumber),
                           report.Add(key, std::to_string(level)));
  }
}

// Returns the target itself once it is within reach, so a caller can test for exact arrival. With
// 5 units to go and 2 per step, the distance runs 5, 3, 1, 0. The zero test keeps the division
// from producing NaN.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxDelta) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return to;
  return from + d / len * maxDelta;
}

}  // namespace

void Upgrader::Reflect(eng::FieldVisitor& v) {
  v("controller", controller)("getPosSpeed", getPosSpeed)("mouseOffset", mouseOffset)("mask", mask)(
      "maskForCar", maskForCar)("offsetToHit", offsetToHit)("upgraderType", upgraderType)(
      "targetDock", targetDock)("UpgraderToUpgrade", UpgraderToUpgrade)("level", level)(
      "sphere", sphere)("levelText", levelText)("wheels", wheels)("nitros", nitros)(
      "engines", engines)("rollers", rollers)("diggers", diggers)("chains", chains)("guns", guns)(
      "looker", looker)("looker2", looker2)("carLevelManager", carLevelManager)(
      "typeString", typeString)("upgradertypeCount", upgradertypeCount)("moveState", moveState);
}

void Upgrader::OnFirstFrame() {
  eng::World& w = world();
  carLevelManager = w.FindObjectOfType<CarLevelManager>();
  const bool chooses = upgraderType == UpgraderType::none;
  if (upgraderType == UpgraderType::none) {
    // The first upgrader of a game is always a nitro, so the car can start driving.
    if (Read(w.store(), saved::spawnNumber) > 1) {
      ChooseLevel();
    } else {
      upgraderType = UpgraderType::nitro;
      typeString = UpgraderTypeString(upgraderType);
    }
  } else if (*UpgraderTypeString(upgraderType)) {
    typeString = UpgraderTypeString(upgraderType);
  }
  controller = w.FindObjectOfType<GameplayController>();
  sphere->SetActive(false);
  SetLevel(level);
  if (!looker) looker = &w.CreateObject("looker");
  if (!looker2) looker2 = &w.CreateObject("looker2");
  if (Read(w.store(), saved::spawnNumber) == controller->level2OfferAfterSpawns) {
    if (auto* gm = w.FindObjectOfType<GameManager>()) gm->OfferLevelMultiplier();
  }
  // A kind known only now (a restored upgrader) may be the nitro that ends the free starter.
  if (chooses) controller->CheckSpawnable();
}

void Upgrader::ChooseLevel() {
  const CarLevelManager& car = *carLevelManager;
  static constexpr UpgraderType kinds[] = {UpgraderType::wheel, UpgraderType::nitro,
                                           UpgraderType::engine, UpgraderType::roller};
  while (true) {
    const int r = world().random().Range(0, upgradertypeCount);
    if (upgraderType == UpgraderType::digger || upgraderType == UpgraderType::chain ||
        upgraderType == UpgraderType::gun)
      return;
    // Maxed when every part the draw can give is at its top.
    bool maxed = true;
    // Looks only at the kinds within the draw. With a count of 3 the roller is left out; otherwise
    // a roller below its top would keep the loop drawing among three full parts forever.
    for (int i = 0; i < std::min(upgradertypeCount, 4); ++i)
      maxed = maxed && car.*Kind(kinds[i]).carLevel == MaxLevel(kinds[i]);
    // Must stand before kinds[r], since a count above 4 could draw an index past the table. The
    // kind then stays as it was.
    if (upgradertypeCount < 2 || upgradertypeCount > 4) break;

    upgraderType = kinds[r];
    typeString = UpgraderTypeString(upgraderType);
    // Draw again while the drawn part is already full, unless every drawable part is.
    if (maxed || car.*Kind(upgraderType).carLevel != MaxLevel(upgraderType)) break;
  }
  // Only a level 1 item is lifted, so one that already has a higher level keeps it.
  if (level == 1 && Read(world().store(), saved::upgraderSpawnLevel) == 2) level = 2;
}

eng::List<eng::Ptr<eng::SceneObject>>* Upgrader::LooksOf(UpgraderType t) {
  const auto looks = Kind(t).looks;
  return looks ? &(this->*looks) : nullptr;
}

void Upgrader::SetLevel(int l) {
  for (const PartKind& k : PartKinds()) {
    if (!k.looks) continue;
    for (const auto& look : this->*k.looks)
      look->SetActive(false);
  }
  // The list is indexed by the level itself, not by level minus one, so showing level 3 needs at
  // least four entries.
  if (auto* looks = LooksOf(upgraderType)) (*looks)[l]->SetActive(true);
  levelText->text = std::to_string(l);
  if (l == MaxLevel(upgraderType)) {
    levelText->text = "MAX";
    levelText->color = {0.0f, 1.0f, 0.0f, 1.0f};
    if (auto* badge = levelText->object().GetComponentInParent<eng::Image>()) {
      badge->sprite.clear();
      badge->SetEnabled(false);
    }
  }
}

void Upgrader::OnPointerPress() {
  // One item at a time: while another holds the lock, this press changes nothing, and an idle item
  // then ignores the drag events too.
  if (controller->draggingObj) return;
  controller->draggingObj = &object();
  moveState = MoveState::dragging;
  // Keeps the grab point under the finger, and the depth as well, because the pointer's z is 0. A
  // pointer at (310, 420, 0) on an item at (300, 400, 12) gives (10, 20, -12), and subtracting
  // that while dragging restores z to 12.
  mouseOffset =
      PointerOnScreen(world()) - MainCamera(world()).WorldToScreenPoint(transform().position());
}

void Upgrader::OnPointerDrag() {
  if (moveState != MoveState::dragging) return;
  eng::Camera& cam = MainCamera(world());
  // Placed freely first, because the ray below is aimed at this position; a hit then moves the
  // item onto the surface.
  transform().SetPosition(cam.ScreenToWorldPoint(PointerOnScreen(world()) - mouseOffset));
  glm::vec3 hit;
  if (RayFromCamera(*looker, mask, hit)) transform().SetPosition(hit + offsetToHit);
}

// Casts from the camera through the upgrader's current position, using aim to hold the ray's
// origin and direction. point is written only on a hit. If the upgrader sits exactly at the
// camera, aim keeps its earlier rotation, as there is no direction to normalize.
bool Upgrader::RayFromCamera(eng::SceneObject& aim, eng::LayerMask layers, glm::vec3& point) {
  const eng::Transform& cam = MainCamera(world()).transform();
  const glm::vec3 toUpgrader = transform().position() - cam.position();
  aim.transform().SetPosition(cam.position());
  if (glm::length(toUpgrader) > 0.0f) {
    const glm::vec3 dir = glm::normalize(toUpgrader);
    // Looking almost straight up or down, the usual up vector would be parallel to dir and give no
    // valid rotation.
    const glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    aim.transform().SetRotation(glm::quatLookAtLH(dir, up));
  }
  eng::RaycastHit hit;
  const bool found = eng::Physics::Of(world()).Raycast(
      aim.transform().position(), aim.transform().forward(), hit, eng::Physics::kInfinity, layers);
  if (found) point = hit.point;
  return found;
}

// Equip goes first because its ray needs the place where the item was let go. The partner was
// recorded during the drag, so Merge still finds it after the return has begun. CheckSpawnable
// comes last, when docks given up by either are already free.
void Upgrader::OnPointerRelease() {
  // A failing equip or merge (bad scene content) ends only itself: the return still clears the
  // board's drag lock, or no upgrader could be picked up again.
  world().Guard(*this, "Equip", [this] { Equip(); });
  ReturnToDock();
  world().Guard(*this, "Merge", [this] { Merge(); });
  controller->CheckSpawnable();
}

void Upgrader::Equip() {
  glm::vec3 hit;
  if (!RayFromCamera(*looker2, maskForCar, hit)) return;
  CarLevelManager& car = *carLevelManager;
  const PartKind& kind = Kind(upgraderType);
  // Kinds that cannot be fitted have a null carLevel as well, so this must precede the read below.
  if (!kind.setLevel) return;
  const int current = car.*kind.carLevel;
  // A part already this good stays; the upgrader flies back instead.
  if (current >= level) return;
  (car.*kind.setLevel)(level);
  Juice::Cue(world(), JuiceCue::fit, car.transform().position());
  eng::Deref(targetDock->GetComponent<DockScript>(), "DockScript on targetDock").isEmpty = true;
  ReportUpgrade(world(), EquipEventKey(upgraderType), level);
  Retire();
}

void Upgrader::ReturnToDock() {
  if (controller->draggingObj != &object()) return;
  // Cleared before the early returns, so each of these paths frees the board for the next press.
  controller->draggingObj = nullptr;
  if (moveState != MoveState::dragging) return;
  moveState = MoveState::goingPos;
  if (lastGetPosRoutine.valid()) {
    // Grabbed during the flight: it stays where it was let go until dragged again.
    StopRoutine(lastGetPosRoutine);
    lastGetPosRoutine = {};
    return;
  }
  // An upgrader just fitted to the car is hidden and has nowhere to fly.
  if (!object().activeInHierarchy()) return;
  // The first step waits for the end of the frame, so it already runs with the dock as parent,
  // where local zero is the dock's own position.
  GetPos();
  transform().SetParent(&targetDock->transform(), true);
}

void Upgrader::GetPos() {
  // One routine that repeats its step each frame, so the flight allocates nothing per frame.
  eng::Routine flight;
  flight.WaitEndOfFrame().Then([this] {
    const glm::vec3 p = transform().localPosition();
    if (p != glm::vec3(0.0f)) {
      transform().SetLocalPosition(
          MoveTowards(p, glm::vec3(0.0f), getPosSpeed * world().time().deltaTime));
      return eng::Wait::EndOfFrame().Again();
    }
    // An empty handle makes flyingBack() false and lets the next release start a new flight
    // instead of taking the stop branch in ReturnToDock.
    lastGetPosRoutine = {};
    moveState = MoveState::idle;
    return eng::Wait::Done();
  });
  lastGetPosRoutine = StartRoutine(std::move(flight));
}

void Upgrader::Merge() {
  if (!UpgraderToUpgrade) return;
  if (targetDock) {
    eng::Deref(targetDock->GetComponent<DockScript>(), "DockScript on targetDock").isEmpty = true;
  }
  eng::Deref(UpgraderToUpgrade->GetComponent<Upgrader>(), "Upgrader of the merge partner")
      .Upgrade();
  Retire();
}

void Upgrader::Retire() {
  object().SetActive(false);
  // Hidden for good; the pool takes it a little later, so the world does not grow over a long
  // session.
  Invoke("Discard", kRetiredSeconds, [this] {
    if (controller) {
      controller->TakeBack(object());
    } else {
      world().Destroy(object());
    }
  });
}

void Upgrader::Renew(const Upgrader& fresh) {
  upgraderType = fresh.upgraderType;
  level = fresh.level;
  typeString = fresh.typeString;
  moveState = fresh.moveState;
  targetDock = nullptr;
  UpgraderToUpgrade = nullptr;
  mouseOffset = fresh.mouseOffset;
  lastGetPosRoutine = {};
  // The top level turned the label green and took its badge away.
  levelText->color = fresh.levelText->color;
  // Both are hidden: the template always, this one until it is placed.
  auto* badge = levelText->object().GetComponentInParent<eng::Image>(true);
  const auto* freshBadge = fresh.levelText->object().GetComponentInParent<eng::Image>(true);
  if (badge && freshBadge) {
    badge->sprite = freshBadge->sprite;
    badge->SetEnabled(freshBadge->enabled());
  }
}

// The aiming objects were created in the world on their own, so they need their own removal. They
// are null if the first frame never ran.
void Upgrader::OnDestroyed() {
  if (looker) world().Destroy(*looker);
  if (looker2) world().Destroy(*looker2);
}

// Merging two level 2 items raises the partner to 3 and reports 3. There is no upper limit here;
// for merges, OnTriggerEntry checks it beforehand.
void Upgrader::Upgrade() {
  ++level;
  ReportUpgrade(world(), UpgraderTypeName(upgraderType), level);
  SetLevel(level);
  Juice::Cue(world(), JuiceCue::merge, transform().position());
}

void Upgrader::OnTriggerEntry(eng::Collider& other) {
  eng::SceneObject& o = other.object();
  if (o.CompareTag(tag::kDock)) {
    DockScript* dock = o.GetComponent<DockScript>();
    if (dock && dock->isEmpty) {
      if (targetDock) {
        eng::Deref(targetDock->GetComponent<DockScript>(), "DockScript on targetDock").isEmpty =
            true;
      }
      dock->isEmpty = false;
      targetDock = &o;
      // Claimed on the way back: the flight goes on to the new slot, not to the one just freed.
      if (lastGetPosRoutine.valid()) transform().SetParent(&o.transform(), true);
    }
  } else if (o.CompareTag(tag::kUpgrader)) {
    const Upgrader* partner = o.GetComponent<Upgrader>();
    if (partner && partner->upgraderType == upgraderType && partner->level == level &&
        level < MaxLevel(upgraderType) && moveState == MoveState::dragging) {
      UpgraderToUpgrade = &o;
    }
  }
}

void Upgrader::OnTriggerExit(eng::Collider& other) {
  eng::SceneObject& o = other.object();
  // Leaving its slot does not free it: the upgrader still flies back there, so nothing else may
  // be placed on it meanwhile.
  if (o.CompareTag(tag::kUpgrader) && UpgraderToUpgrade == &o) {
    UpgraderToUpgrade = nullptr;
  }
}

}  // namespace game
