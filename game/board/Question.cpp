#include "game/board/Question.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/car/CarPositionerScript.h"
#include "game/flow/SavedState.h"

namespace game {

namespace {
// A question mark this close ahead of the car would open before the player saw it.
constexpr float kMinLeadZ = 3.0f;
}  // namespace

void Question::Reflect(eng::FieldVisitor& v) {
  v("id", id)("canvas", canvas)("cps", cps);
}

void Question::OnFirstFrame() {
  cps = world().FindObjectOfType<CarPositionerScript>();
  StartRoutine(CheckActive());
}

eng::Routine Question::CheckActive() {
  eng::Routine r;
  // By the end of the first frame the car stands at its rest marker.
  r.WaitEndOfFrame().Do([this] {
    if (!(transform().localPosition().z > cps->transform().localPosition().z + kMinLeadZ))
      object().SetActive(false);
  });
  return r;
}

void Question::OpenCanvas() {
  Write(world().store(), saved::question, id, "collected");
  cps->carMoveState = CarMoveState::stop;
  eng::Deref(object().GetComponent<eng::Collider>(), "Collider of the question mark")
      .SetEnabled(false);
  canvas->SetActive(true);
}

void Question::NoThanks() {
  object().SetActive(false);
}

void Question::OnDisable() {
  // Also runs when the scene ends; a car already gone needs no release.
  if (!cps) return;
  cps->carMoveState = CarMoveState::goMin;
}

}  // namespace game
