#pragma once

namespace eng {
class World;
}

namespace game {

// Build index 1: a drivable wheel-collider car on a small test ground with ramps and cones,
// a chase camera, and an interface with the slow-motion toggle and a help line.
void BuildVehicleDemoScene(eng::World& world);

}  // namespace game
