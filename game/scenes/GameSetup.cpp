/*
 * Prepares a world to run the game: sets the scene list, adds the engine systems for input,
 * physics, interface, rendering and audio, then installs the services and registers the scenario
 * commands of each area. The world takes ownership of the systems, while the commands go to the
 * scenario, which drives the world from scripts.
 */
#include "game/scenes/GameSetup.h"

#include "engine/core/World.h"
#include "engine/fx/AudioMixer.h"
#include "engine/fx/RenderSettings.h"
#include "engine/input/Input.h"
#include "engine/input/InputCommands.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Interface.h"
#include "engine/ui/UiCommands.h"
#include "game/board/BoardCommands.h"
#include "game/car/CarCommands.h"
#include "game/flow/FlowCommands.h"
#include "game/presentation/SoundBank.h"
#include "game/scenes/LayoutCommands.h"
#include "game/scenes/Scenes.h"
#include "game/services/InstallServices.h"

namespace game {

void InstallGame(eng::World& world, eng::Scenario& scenario, const eng::Options& options) {
  world.SetSceneList(BuildList());
  world.AddSystem(std::make_unique<eng::Input>());
  world.AddSystem(std::make_unique<eng::PointerRouter>());
  world.AddSystem(std::make_unique<eng::Physics>());
  world.AddSystem(std::make_unique<eng::Interface>(world));
  world.AddSystem(std::make_unique<eng::RenderSettings>());
  // AddSystem hands back the mixer it has just taken over, so the sounds go into the installed
  // one.
  AddGameSounds(world.AddSystem(std::make_unique<eng::AudioMixer>()));
  eng::AddUiCommands(scenario);
  InstallServices(world, scenario, options);
  AddFlowCommands(scenario);
  AddCarCommands(scenario);
  AddBoardCommands(scenario);
  AddLayoutCommands(scenario);
  eng::AddInputCommands(scenario);
}

}  // namespace game
