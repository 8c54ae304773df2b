#pragma once

namespace eng {

class Scenario;

// Scenario commands for the interface: `click PATH` and `check-text PATH EXPECTED`
// (docs/scenarios.md, "Interface commands").
void AddUiCommands(Scenario& s);

}  // namespace eng
