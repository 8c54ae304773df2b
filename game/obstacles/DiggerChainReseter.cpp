/*
 * Marks an obstacle as passed when the player's car enters, then takes the digger and chain away
 * on both sides. The car's levels drop to zero, and the matching upgraders are destroyed with
 * their docks marked empty. The check for what can be spawned comes last, because it needs the
 * docks already freed.
 */
#include "game/obstacles/DiggerChainReseter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/board/DockScript.h"
#include "game/board/GameplayController.h"
#include "game/board/Upgrader.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/Tags.h"
#include "game/obstacles/ObstacleController.h"

namespace game {

void DiggerChainReseter::Reflect(eng::FieldVisitor& v) {
  v("obs", obs);
}

void DiggerChainReseter::OnTriggerEntry(eng::Collider& other) {
  if (!other.object().CompareTag(tag::kPlayer) || !obs) return;
  // Fires once.
  eng::Deref(object().GetComponent<eng::Collider>(), "Collider on the reset trigger")
      .SetEnabled(false);
  CarLevelManager& car =
      eng::Deref(other.object().GetComponent<CarLevelManager>(), "CarLevelManager on the car");
  // Both levels are reset before obs->Destroy, because that calls SetMinMax on the car's manager.
  car.SetDiggerlevel(0);
  car.SetChainlevel(0);
  obs->Destroy();
  for (Upgrader* u : world().FindObjectsOfType<Upgrader>()) {
    if (u->upgraderType != UpgraderType::digger && u->upgraderType != UpgraderType::chain) continue;
    // The dock is freed while it can still be reached through its upgrader.
    eng::Deref(u->targetDock->GetComponent<DockScript>(), "DockScript on targetDock").isEmpty =
        true;
    world().Destroy(u->object());
  }
  // The freed slots are for sale at once.
  if (car.controller) car.controller->CheckSpawnable();
}

}  // namespace game
