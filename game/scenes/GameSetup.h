#pragma once

#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"

namespace eng {
class World;
}

namespace game {

// Installs the game into a world: the build list, the engine systems and services the
// components rely on, and the game's scenario commands.
void InstallGame(eng::World& world, eng::Scenario& scenario, const eng::Options& options);

}  // namespace game
