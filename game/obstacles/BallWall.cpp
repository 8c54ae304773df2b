#include "game/obstacles/BallWall.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/car/CarPositionerScript.h"
#include "game/flow/Tags.h"
#include "game/obstacles/ObstacleController.h"
#include "game/presentation/Juice.h"

namespace game {
namespace {

void Unlock(eng::SceneObject& part) {
  eng::Deref(part.GetComponent<eng::Rigidbody>(), "Rigidbody on a wall part").constraints =
      eng::RigidbodyConstraints::None;
}

}  // namespace

void BallWall::Reflect(eng::FieldVisitor& v) {
  v("parts", childs)("cps", cps)("level", level)("detached", detached_)("firstTouch", firstTouch)(
      "minpartCOunt", minpartCOunt)("obsController", obsController);
}

void BallWall::OnFirstFrame() {
  // Zero stands for "not set". With the default of 50, a wall of 60 parts holds through ten
  // releases; the eleventh leaves 49 and brings down the rest.
  if (minpartCOunt == 0) minpartCOunt = kDefaultMinParts;
  cps = world().FindObjectOfType<CarPositionerScript>();
  eng::Deref(object().GetComponent<eng::MeshRenderer>(), "MeshRenderer on the wall")
      .SetEnabled(true);
  // A root from now on, so hiding the passed obstacle record does not hide the wall.
  transform().SetParent(nullptr, true);
  for (auto& part : childs)
    part->SetActive(false);
  CheckActive();
}

void BallWall::CheckActive() {
  // With the car at z 10, a wall at z 13 is hidden and one at 13.5 stays.
  StartRoutine(eng::Routine().WaitEndOfFrame().Do([this] {
    if (!(transform().position().z > cps->transform().localPosition().z + kBehindMargin))
      object().SetActive(false);
  }));
}

void BallWall::OnTriggerEntry(eng::Collider& other) {
  if (firstTouch) return;
  if (other.object().CompareTag(tag::kDigger) || other.object().CompareTag(tag::kBomb)) Open();
}

void BallWall::Open() {
  for (auto& part : childs)
    part->SetActive(true);
  firstTouch = true;
  Juice::Cue(world(), JuiceCue::wallCrack, transform().position());
  eng::Deref(object().GetComponent<eng::MeshRenderer>(), "MeshRenderer on the wall")
      .SetEnabled(false);
}

void BallWall::Detach(eng::SceneObject& part) {
  // After the collapse the remaining parts are already loose and timed, so later touches are
  // ignored.
  if (detached_) return;
  PartDeactive(part);
  Unlock(part);
  // The part leaves childs before the count below, which also keeps DetachAll from handling it a
  // second time. A part touched again is no longer in the list, hence the check.
  const auto it = std::find(childs.begin(), childs.end(), eng::Ptr<eng::SceneObject>(&part));
  if (it != childs.end()) childs.erase(it);
  // A wall without a record still collapses; it just has nothing to record.
  if (obsController) obsController->Destroy();
  if (static_cast<int>(childs.size()) < minpartCOunt) {
    detached_ = true;
    DetachAll();
  }
}

void BallWall::DetachAll() {
  eng::Deref(object().GetComponent<eng::Collider>(), "Collider on the wall").SetEnabled(false);
  for (auto& part : childs)
    Unlock(*part);
  // The parts all go at the same moment, so one timer serves them all: a wall of many parts
  // collapses without a routine for each.
  StartRoutine(eng::Routine().WaitSeconds(kPartLifetime).Do([this] {
    for (auto& part : childs) {
      if (part) part->SetActive(false);
    }
  }));
}

void BallWall::PartDeactive(eng::SceneObject& part) {
  // The routine holds the part by Ptr because its action runs long after this call has returned.
  StartRoutine(
      eng::Routine().WaitSeconds(kPartLifetime).Do([p = eng::Ptr<eng::SceneObject>(&part)] {
        p->SetActive(false);
      }));
}

}  // namespace game
