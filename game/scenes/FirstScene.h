#pragma once

namespace eng {
class World;
}

namespace game {

// Build index 0: the persistent GameManager with its panels and the start-up splash.
void BuildFirstScene(eng::World& world);

}  // namespace game
