/*
 * Deactivates its own object when Close is called.
 */
#include "game/flow/CloseB.h"

#include "engine/core/SceneObject.h"

namespace game {

void CloseB::Close() {
  object().SetActive(false);
}

}  // namespace game
