#pragma once

#include "game/presentation/demo/BlinkerSwitch.h"
#include "game/presentation/demo/EnableLights.h"

namespace game {

// Switches the hazard blinker at each release of P.
class EnableScript : public BlinkerSwitch<EnableScript, EnableLights, eng::Key::P> {};

}  // namespace game
