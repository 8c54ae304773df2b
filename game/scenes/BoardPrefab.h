#pragma once

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace game {

class DockScript;

struct BoardPrefab {
  eng::SceneObject* board = nullptr;
  eng::SceneObject* upgraderTemplate = nullptr;
  DockScript* firstDock = nullptr;
};

// The merge board ("Board"): a surface for the drag ray and ten dock slots ("Board/Dock0" to
// "Board/Dock9", two rows of five, top row first) in front of `camera`, carried along with it,
// and the upgrader template with a look for every kind and level.
BoardPrefab BuildBoard(eng::World& world, eng::SceneObject& camera);

}  // namespace game
