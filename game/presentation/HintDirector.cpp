/*
 * Picks the one lesson hint to display and toggles the hints' looks to match. Each frame LateTick
 * asks Choose for the first entry of kOrder that passes both Wants, the hint object's own flag,
 * and True, the state of board and car. The answer goes into shown_, and the looks follow it.
 */
#include "game/presentation/HintDirector.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/board/GameplayController.h"
#include "game/board/Upgrader.h"
#include "game/board/UpgraderType.h"
#include "game/car/CarLevelManager.h"

namespace game {

namespace {

constexpr HintDirector::Hint kOrder[] = {HintDirector::Hint::drag, HintDirector::Hint::buy,
                                         HintDirector::Hint::tap, HintDirector::Hint::upgrade};

// The look is toggled in place of the hint object, because Wants reads that object's active flag;
// switching the object itself would erase the wish. A hint without children yields null and has
// nothing to toggle.
eng::SceneObject* LookOf(eng::SceneObject* hint) {
  if (!hint || hint->transform().children().empty()) return nullptr;
  return &hint->transform().children().front()->object();
}

}  // namespace

void HintDirector::Reflect(eng::FieldVisitor& v) {
  v("dragHint", dragHint)("buyHint", buyHint)("tapHint", tapHint)("upgradeHint", upgradeHint)(
      "board", board)("car", car)("shown", shown_);
}

void HintDirector::OnFirstFrame() {
  if (!board) board = world().FindObjectOfType<GameplayController>();
  if (!car) car = world().FindObjectOfType<CarLevelManager>();
  LateTick();
}

eng::SceneObject* HintDirector::HintObject(Hint h) const {
  switch (h) {
    case Hint::drag:
      return dragHint.get();
    case Hint::buy:
      return buyHint.get();
    case Hint::tap:
      return tapHint.get();
    case Hint::upgrade:
      return upgradeHint.get();
    case Hint::none:
      break;
  }
  return nullptr;
}

bool HintDirector::Wants(Hint h) const {
  const eng::SceneObject* o = HintObject(h);
  return o && !o->destroyed() && o->activeSelf();
}

bool HintDirector::True(Hint h) const {
  switch (h) {
    case Hint::drag:
      return BoardImprovesCar();
    case Hint::buy:
      return CanBuy();
    case Hint::tap:
      return car && car->nitroLevel > 0;
    // With no condition of its own, this hint shows whenever it is wanted and no earlier one
    // qualifies.
    case Hint::upgrade:
      return true;
    case Hint::none:
      break;
  }
  return false;
}

HintDirector::Hint HintDirector::Choose() const {
  for (Hint h : kOrder) {
    if (Wants(h) && True(h)) return h;
  }
  return Hint::none;
}

bool HintDirector::BoardImprovesCar() const {
  if (!car) return false;
  for (eng::Component* c : world().ComponentsOfType<Upgrader>()) {
    const auto* u = eng::ComponentCast<Upgrader>(c);
    if (!u || !u->onBoard()) continue;
    const PartKind& kind = Kind(u->upgraderType);
    // carLevel is a pointer to the car's level member for this kind of part. The comparison is
    // strict: against a car part at level 2, an upgrader at level 3 counts and one at level 2 does
    // not.
    if (kind.carPart && kind.carLevel && u->level > (*car).*kind.carLevel) return true;
  }
  return false;
}

bool HintDirector::CanBuy() const {
  return board && board->spawnerButton && board->spawnerButton->Clickable() && board->AnyDockFree();
}

void HintDirector::LateTick() {
  shown_ = Choose();
  for (Hint h : kOrder) {
    eng::SceneObject* look = LookOf(HintObject(h));
    // When shown_ is none, no entry of kOrder matches, so every look hides.
    const bool show = h == shown_;
    if (look && look->activeSelf() != show) look->SetActive(show);
  }
}

}  // namespace game
