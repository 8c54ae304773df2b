#pragma once

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace game {

class PauseMenu;
class SettingsPanel;

// The settings panel ("SettingsMenu") and the pause panel ("PauseMenu"), hidden, each on its
// own layer inside `canvas`, with their components on `owner` (an object that stays active,
// so Escape is seen while they are hidden) and their buttons bound.
SettingsPanel& BuildSettingsPanel(eng::World& world, eng::SceneObject& canvas,
                                  eng::SceneObject& owner);
PauseMenu& BuildPauseMenu(eng::World& world, eng::SceneObject& canvas, eng::SceneObject& owner,
                          SettingsPanel& settings);

}  // namespace game
