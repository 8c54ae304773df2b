/*
 * Sets the world's shared time scale, slowed or back to 1.
 */
#include "game/presentation/demo/SlowmoToggler.h"

#include "engine/core/World.h"

namespace game {

void SlowmoToggler::Slowmo(bool slowmo) {
  world().time().timeScale = slowmo ? kSlowScale : 1.0f;
}

}  // namespace game
