#pragma once

#include "game/presentation/demo/BlinkerSwitch.h"
#include "game/presentation/demo/EnableMarker.h"

namespace game {

// Switches the right turn signal at each release of E, and of T (both signals).
class EnableScriptRight
    : public BlinkerSwitch<EnableScriptRight, EnableMarker, eng::Key::E, eng::Key::T> {};

}  // namespace game
