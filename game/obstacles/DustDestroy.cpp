/*
 * Switches a dust particle object off in one of two ways: a single check early in the level, or a
 * tagged trigger that turns new particles transparent and hides the object after a delay. Both end
 * in the same SetActive(false), so they may overlap.
 */
#include "game/obstacles/DustDestroy.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/car/CarPositionerScript.h"
#include "game/flow/Tags.h"

namespace game {

void DustDestroy::Reflect(eng::FieldVisitor& v) {
  v("ps", ps);
}

void DustDestroy::OnFirstFrame() {
  Invoke("CheckFalse", kCheckDelay, [this] { CheckFalse(); });
}

void DustDestroy::CheckFalse() {
  const eng::Ptr<CarPositionerScript> cps = world().FindObjectOfType<CarPositionerScript>();
  eng::SceneObject& dust = ps->object();
  // Dust at exactly the car's z stays on.
  if (cps->transform().localPosition().z > dust.transform().localPosition().z)
    dust.SetActive(false);
}

void DustDestroy::OnTriggerEntry(eng::Collider& other) {
  if (!other.object().CompareTag(tag::kDustDestroyer)) return;
  // Only particles emitted from now on turn transparent; live ones fade out on their own.
  ps->startColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  Invoke("SetFalse", kFadeTime, [this] { SetFalse(); });
  // With the collider off, a second pass cannot start another timer.
  eng::Deref(object().GetComponent<eng::Collider>(), "Collider on the dust trigger")
      .SetEnabled(false);
}

void DustDestroy::SetFalse() {
  ps->object().SetActive(false);
}

}  // namespace game
