#pragma once

#include "engine/core/Component.h"

namespace game {

// Carried by scene objects; it has no behaviour.
class NewBehaviourScript : public eng::ComponentOf<NewBehaviourScript> {};

}  // namespace game
