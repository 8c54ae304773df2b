#pragma once

namespace eng {
class World;
}

namespace game {

// A level scene built from assets/levels/level<number>.json: the track with its finish, the
// car, the camera that trails it, the merge board and the level's interface.
void BuildLevelScene(eng::World& world, int number);

}  // namespace game
