#pragma once

namespace eng {
class PrefStore;
class World;
}  // namespace eng

namespace game {

enum class IslandState { finished, current, locked };

// Where the player stands on the map: the island of the reached level scene, and whether every
// level has been finished once (then the loop has begun and no island is locked).
struct MapProgress {
  int current = 0;
  bool loopedOnce = false;

  IslandState StateOf(int island) const;
};
MapProgress ReadMapProgress(const eng::PrefStore& store);

// Build index 2: the level map, one island per level with its number, the current one marked,
// finished ones ticked and later ones locked; a camera gliding between the islands' stops,
// starting at the current one; and its three buttons.
void BuildMapScene(eng::World& world);

}  // namespace game
