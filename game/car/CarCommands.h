#pragma once

namespace eng {
class Scenario;
}

namespace game {

// Scenario commands for the car: `call-car METHOD [ARG]` (see docs/scenarios.md).
void AddCarCommands(eng::Scenario& scenario);

}  // namespace game
