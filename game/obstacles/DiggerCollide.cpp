/*
 * Passes each wall part the digger hits to the wall that owns it, which decides whether one part
 * or the whole remainder comes loose.
 */
#include "game/obstacles/DiggerCollide.h"

#include "engine/core/Checked.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "game/flow/Tags.h"
#include "game/obstacles/BallWall.h"
#include "game/obstacles/StonePart.h"

namespace game {

void DiggerCollide::OnCollisionEntry(const eng::Collision& collision) {
  if (!collision.object || !collision.object->CompareTag(tag::kStonePart)) return;
  StonePart& part =
      eng::Deref(collision.object->GetComponent<StonePart>(), "StonePart on a wall part");
  part.stone->Detach(*collision.object);
}

}  // namespace game
