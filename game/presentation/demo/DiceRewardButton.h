#pragma once

#include "engine/core/Component.h"

namespace game {

// Carried by scene objects; it has no behaviour.
class DiceRewardButton : public eng::ComponentOf<DiceRewardButton> {};

}  // namespace game
