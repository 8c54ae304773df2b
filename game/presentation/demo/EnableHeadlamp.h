#pragma once

#include "engine/fx/Light.h"
#include "game/presentation/demo/FlipOnKey.h"

namespace game {

// Switches the head lamps' light at each release of H.
class EnableHeadlamp : public FlipOnKey<EnableHeadlamp, eng::Light, eng::Key::H> {};

}  // namespace game
