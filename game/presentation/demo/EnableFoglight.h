#pragma once

#include "engine/fx/MeshRenderer.h"
#include "game/presentation/demo/FlipOnKey.h"

namespace game {

// Switches the fog lamps' renderer at each release of F.
class EnableFoglight : public FlipOnKey<EnableFoglight, eng::MeshRenderer, eng::Key::F> {};

}  // namespace game
