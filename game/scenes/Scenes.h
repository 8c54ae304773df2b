#pragma once

#include "engine/core/SceneList.h"

namespace game {

// The game's build list, by build index.
eng::SceneList BuildList();

}  // namespace game
