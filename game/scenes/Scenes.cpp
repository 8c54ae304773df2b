#include "game/scenes/Scenes.h"

#include "engine/core/World.h"
#include "game/scenes/FirstScene.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MapScene.h"
#include "game/scenes/VehicleDemoScene.h"

namespace game {

eng::SceneList BuildList() {
  eng::SceneList list;
  list.push_back({"First", BuildFirstScene});
  list.push_back({"VehicleDemo", BuildVehicleDemoScene});
  list.push_back({"Map", BuildMapScene});
  list.push_back({"Level1", [](eng::World& world) { BuildLevelScene(world, 1); }});
  list.push_back({"Level2", [](eng::World& world) { BuildLevelScene(world, 2); }});
  return list;
}

}  // namespace game
