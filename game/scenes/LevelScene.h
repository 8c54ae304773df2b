#pragma once

#include <string>

namespace eng {
class World;
}

namespace game {

// The level file of level `number` under the assets directory: "levels/level01.json" for 1.
std::string LevelFileName(int number);

// A level scene built from its level file: the track with its finish, the car, the camera that
// trails it, the merge board and the level's interface. A file that does not load gives the
// default track and one log line.
void BuildLevelScene(eng::World& world, int number);

}  // namespace game
