#pragma once

namespace eng {
class Scenario;
}

namespace game {

// Scenario commands of the game flow: finish the level, call the game manager.
void AddFlowCommands(eng::Scenario& scenario);

}  // namespace game
