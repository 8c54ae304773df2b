#pragma once

#include "engine/fx/MeshRenderer.h"
#include "game/presentation/demo/FlipOnKey.h"

namespace game {

// Switches the brake lamps' renderer at each release of space.
class EnableBreaklight : public FlipOnKey<EnableBreaklight, eng::MeshRenderer, eng::Key::Space> {};

}  // namespace game
