/*
 * Shrinks a fire frame by frame once a matching trigger reaches it, and hides it when nothing is
 * left. The running size lives in scale, which every shrink routine lowers, so two triggers work
 * twice as fast.
 */
#include "game/obstacles/Firee.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/car/CarPositionerScript.h"
#include "game/flow/Tags.h"
#include "game/presentation/Juice.h"

namespace game {

void Firee::Reflect(eng::FieldVisitor& v) {
  v("scale", scale)("cps", cps);
}

void Firee::OnFirstFrame() {
  scale = transform().localScale().x;
}

void Firee::OnTriggerEntry(eng::Collider& other) {
  // Set before CheckActive, whose routine reads cps at the end of the frame.
  cps = world().FindObjectOfType<CarPositionerScript>();
  if (other.object().CompareTag(tag::kFireTrigger)) GetSmaller();
  CheckActive();
}

void Firee::GetSmaller() {
  Juice::Cue(world(), JuiceCue::fire, transform().position());
  // One routine repeating its shrink step each frame, rather than a new routine per frame.
  StartRoutine(eng::Routine().WaitEndOfFrame().Then([this] {
    // A fire of scale 1.5 lasts about 1.5 seconds with one routine running.
    scale -= world().time().deltaTime;
    transform().SetLocalScale(glm::vec3(scale));
    if (scale <= 0.0f) {
      object().SetActive(false);
      return eng::Wait::Done();
    }
    return eng::Wait::EndOfFrame().Again();
  }));
}

void Firee::CheckActive() {
  StartRoutine(eng::Routine().WaitEndOfFrame().Do([this] {
    // With the car at z 20, a fire at 23 goes out and one at 24 stays.
    if (!(transform().localPosition().z > cps->transform().localPosition().z + kAheadMargin))
      object().SetActive(false);
  }));
}

}  // namespace game
