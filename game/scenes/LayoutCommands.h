#pragma once

#include <nlohmann/json.hpp>

namespace eng {
class Scenario;
class World;
}  // namespace eng

namespace game {

// Scenario commands for the screen layout (docs/scenarios.md, "Layout commands").
void AddLayoutCommands(eng::Scenario& s);

// The screen, its viewport and safe area, and every item a finger can reach, with its screen
// rectangle: the buttons on top at their centre, and the docks, upgraders, car and islands as
// the main camera projects them, where they show on screen and no interface element covers
// their centre ("behind": true when part of one is behind the camera).
nlohmann::json DumpLayout(eng::World& world);

}  // namespace game
