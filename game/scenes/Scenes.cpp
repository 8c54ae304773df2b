#include "game/scenes/Scenes.h"

#include "engine/core/World.h"

namespace game {

eng::SceneList BuildList() {
  eng::SceneList list;
  list.push_back({"Boot", [](eng::World& world) { world.CreateObject("Boot"); }});
  return list;
}

}  // namespace game
