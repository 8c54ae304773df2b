#pragma once

#include "game/presentation/demo/Blinker.h"

namespace game {

// The hazard lamps' blinker, switched by EnableScript.
class EnableLights : public Blinker<EnableLights> {};

}  // namespace game
