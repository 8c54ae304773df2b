/*
 * Builds the table of scenes, each a name paired with its builder function; the order of the
 * pushes sets the build index.
 */
#include "game/scenes/Scenes.h"

#include <string>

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
  for (int number = 1; number <= kLevelCount; ++number) {
    // The lambda copies number because it outlives the loop; Level1 lands at index 3, which
    // kFirstLevelScene must match.
    list.push_back({"Level" + std::to_string(number),
                    [number](eng::World& world) { BuildLevelScene(world, number); }});
  }
  return list;
}

}  // namespace game
