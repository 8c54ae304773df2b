#pragma once

#include "game/presentation/demo/BlinkerSwitch.h"
#include "game/presentation/demo/EnableMarker.h"

namespace game {

// Switches the left turn signal at each release of Q, and of T (both signals).
class EnableScriptLeft
    : public BlinkerSwitch<EnableScriptLeft, EnableMarker, eng::Key::Q, eng::Key::T> {};

}  // namespace game
