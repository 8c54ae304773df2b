/*
 * Counts presses while the look is visible and switches its own object off past the limit; Tick
 * never resets the count, so it carries over between showings.
 */
#include "game/presentation/TapTapHand.h"

#include "engine/core/Checked.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

void TapTapHand::Reflect(eng::FieldVisitor& v) {
  v("tapCount", tapCount)("look", look);
}

void TapTapHand::Tick() {
  const bool shown = !look || look->activeInHierarchy();
  if (shown && eng::Deref(world().GetSystem<eng::Input>(), "Input").pointerWentDown())
    tapCount += 1;
  if (tapCount > kTapsShown) object().SetActive(false);
}

}  // namespace game
