#pragma once

#include "game/presentation/demo/Blinker.h"

namespace game {

// A turn signal's blinker, switched by EnableScriptLeft or EnableScriptRight.
class EnableMarker : public Blinker<EnableMarker> {};

}  // namespace game
