#pragma once

#include "engine/core/Component.h"

namespace game {

// Carried by scene objects; it has no behaviour.
class AutoTapper : public eng::ComponentOf<AutoTapper> {};

}  // namespace game
