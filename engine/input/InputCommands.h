#pragma once

namespace eng {

class CommandTable;

// Scenario commands that feed the primary pointer and the keys: tap, press, move, release,
// their -object forms, key-down and key-up (docs/scenarios.md, "Input commands").
void AddInputCommands(CommandTable& commands);

}  // namespace eng
