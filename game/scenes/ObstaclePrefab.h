#pragma once

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace game {

struct CarPrefab;
struct LevelData;

// The level file's obstacles on `track`, in track order: a stone wall of parts for a digger
// obstacle, a chain barrier for a chain obstacle, each with its record, stop marker and reset
// trigger, listed in the car's obstacles; then fires, dust and bomb zones. Also gives the car
// what meets them: a digger that knocks parts out, a fire extinguisher and a dust sweeper.
void BuildObstacles(eng::World& world, eng::SceneObject& track, const CarPrefab& car,
                    const LevelData& level);

}  // namespace game
