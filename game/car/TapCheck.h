#pragma once

#include "engine/physics/LayerMask.h"

namespace eng {
class World;
}

namespace game {

// A counted tap: the first touch began this frame, not over an interface element, and its
// ray from the main camera (100 units) hits nothing in `clickerArea`.
bool IsCountedTap(eng::World& world, eng::LayerMask clickerArea);

}  // namespace game
