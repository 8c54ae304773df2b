#pragma once

namespace eng {
class World;
}

namespace game {

// Build index 2: the level map, a camera gliding between stops, and its three buttons.
void BuildMapScene(eng::World& world);

}  // namespace game
