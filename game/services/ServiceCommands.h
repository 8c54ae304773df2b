#pragma once

#include "engine/runner/Scenario.h"

namespace game {

// Scenario commands that steer the simulated services and check the telemetry
// (docs/scenarios.md, "Service commands").
void AddServiceCommands(eng::Scenario& scenario);

}  // namespace game
