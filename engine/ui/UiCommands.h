#pragma once

namespace eng {

class CommandTable;

// Scenario commands for the interface: `click PATH` and `check-text PATH EXPECTED`
// (docs/scenarios.md, "Interface commands").
void AddUiCommands(CommandTable& commands);

}  // namespace eng
