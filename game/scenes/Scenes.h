#pragma once

#include "engine/core/SceneList.h"

namespace game {

// Level scenes follow the first scene, the vehicle demo and the map.
inline constexpr int kFirstLevelScene = 3;
inline constexpr int kLevelCount = 10;

// The game's build list, by build index.
eng::SceneList BuildList();

}  // namespace game
