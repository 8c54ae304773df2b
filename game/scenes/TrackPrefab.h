#pragma once

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace game {

struct LevelData;

// What lines the road ("Track/Trackside"): red and white blocks on the kerbs, white edge lines,
// and scenery on the grass both sides (trees, bushes, rocks, lamps, a fence), placed the same
// way every time. Looks only: nothing here collides.
void BuildTrackside(eng::World& world, eng::SceneObject& track, const LevelData& level);

}  // namespace game
