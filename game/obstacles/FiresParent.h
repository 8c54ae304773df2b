#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks the object that groups a level's fires.
class FiresParent : public eng::ComponentOf<FiresParent> {};

}  // namespace game
