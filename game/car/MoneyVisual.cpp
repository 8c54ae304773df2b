/*
 * Moves a popup upwards and recycles it: enabling starts a timer, the timer hides the object, and
 * hiding returns it to clm's list.
 */
#include "game/car/MoneyVisual.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/car/CarLevelManager.h"

namespace game {

void MoneyVisual::Reflect(eng::FieldVisitor& v) {
  v("clm", clm);
}

void MoneyVisual::OnCreate() {
  clm = world().FindObjectOfType<CarLevelManager>();
}

void MoneyVisual::OnEnable() {
  // Started here, not in OnCreate, so each reuse gets its own half second.
  Invoke("Disable", kLifetime, [this] { Disable(); });
}

void MoneyVisual::Tick() {
  eng::Transform& t = transform();
  t.SetPosition(t.position() + t.up() * (kRiseSpeed * world().time().deltaTime));
}

void MoneyVisual::Disable() {
  object().SetActive(false);
}

void MoneyVisual::OnDisable() {
  // At scene unload the car may be gone before its popups.
  if (!clm) return;
  clm->deactiveMoneyVisuals.push_back(&object());
}

}  // namespace game
