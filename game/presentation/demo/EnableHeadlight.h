#pragma once

#include "engine/fx/MeshRenderer.h"
#include "game/presentation/demo/FlipOnKey.h"

namespace game {

// Switches the head lamps' renderer at each release of H.
class EnableHeadlight : public FlipOnKey<EnableHeadlight, eng::MeshRenderer, eng::Key::H> {};

}  // namespace game
