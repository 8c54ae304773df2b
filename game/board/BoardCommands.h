#pragma once

#include <functional>

namespace eng {
class Scenario;
class SceneObject;
class World;
}  // namespace eng

namespace game {

// Scenario commands for the merge board (docs/scenarios.md, "Board commands").
void AddBoardCommands(eng::Scenario& s);

// Drags with the primary pointer, through the real input and physics: presses on `from`,
// moves to `to` in `steps` frames (a little at a time, so the triggers see every slot on the
// way), holds it there for a physics step, and lets go. `advance` runs frames.
void DragWithPointer(eng::World& world, const std::function<void(long)>& advance,
                     eng::SceneObject& from, eng::SceneObject& to, long steps = 12);

}  // namespace game
