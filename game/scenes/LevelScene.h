#pragma once

namespace eng {
class World;
}

namespace game {

// A level scene: the track with its finish, the level's interface and the map button.
void BuildLevelScene(eng::World& world, int number);

}  // namespace game
