#include "game/scenes/GameSetup.h"

#include "engine/core/World.h"
#include "game/scenes/Scenes.h"

namespace game {

void InstallGame(eng::World& world, eng::Scenario&, const eng::Options&) {
  world.SetSceneList(BuildList());
}

}  // namespace game
