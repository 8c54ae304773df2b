#pragma once

#include <string>

#include "game/scenes/Shapes.h"

namespace game::prefab {

// The car parts' models, shared by the car, the upgraders on the board and the rival: each is
// a node at `pose` whose children draw the part at a level (the level's colour on a rim, a
// band or a cover, and more detail as it climbs), about one unit across in its own space.

// A tyre with a rim, a hub and spokes (so a turning wheel shows it turns), axle along x.
eng::SceneObject& WheelModel(eng::World& w, eng::SceneObject& parent, const std::string& name,
                             int level, const Pose& pose);
// An upright bottle with a valve on top and a band in the level's colour.
eng::SceneObject& NitroBottle(eng::World& w, eng::SceneObject& parent, const std::string& name,
                              int level, const Pose& pose);
// A block with a cover in the level's colour, intake pipes (one more every second level) and
// a fan at its front (+z).
eng::SceneObject& EngineBlock(eng::World& w, eng::SceneObject& parent, const std::string& name,
                              int level, const Pose& pose);
// A drum along x with rings at its ends in the level's colour.
eng::SceneObject& RollerDrum(eng::World& w, eng::SceneObject& parent, const std::string& name,
                             int level, const Pose& pose);
// A blade with teeth along its lower edge (the loose model; the car's blade is its own).
eng::SceneObject& DiggerModel(eng::World& w, eng::SceneObject& parent, const std::string& name,
                              int level, const Pose& pose);
// `links` interlocked links along x, steel at level 1, gold above.
eng::SceneObject& ChainModel(eng::World& w, eng::SceneObject& parent, const std::string& name,
                             int level, int links, const Pose& pose);
// A car's shell in `paint` on `body` (the car's frame: z forward, y up, wheels apart by 1.9
// and 2.1): a rounded body with a sloping bonnet, a cabin with its windows, lights, bumpers,
// stripes and a spoiler.
void CarShell(eng::World& w, eng::SceneObject& body, glm::vec4 paint);
// Teeth along the lower edge of a blade whose unit box is `blade`.
void BladeTeeth(eng::World& w, eng::SceneObject& blade, int level);

}  // namespace game::prefab
