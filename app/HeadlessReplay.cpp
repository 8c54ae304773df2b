/*
 * Builds a whole game around a recording, runs it without a window and hands back either the
 * reason it failed or the store as it ended. Prepare must come first because it fills in the seed,
 * scene and settings that the world and the game are then built from.
 */
#include "app/HeadlessReplay.h"

#include <vector>

#include "app/RecordReplay.h"
#include "engine/core/World.h"
#include "engine/runner/Options.h"
#include "engine/runner/Runner.h"
#include "engine/runner/Scenario.h"
#include "engine/runner/StateDump.h"
#include "engine/store/MemoryStore.h"
#include "game/scenes/GameSetup.h"

namespace game {

ReplayOutcome PlayHeadlessReplay(const std::string& recording, const std::string& dataDir,
                                 eng::FrameObserver* observer) {
  eng::Options options;
  options.headless = true;
  options.dataDir = dataDir;
  options.extra["--replay"] = recording;
  RecordReplay tools;
  if (std::string error = tools.Prepare(options); !error.empty()) return {error, {}};
  // A replay plays on its recorded store; this one is never read.
  eng::MemoryStore unused;
  // The world refers to a store that `tools` owns, so `tools` is declared first and destroyed
  // last.
  eng::World world(tools.Store(unused), options.seed);
  world.SetFrameObserver(observer);
  eng::Scenario scenario;
  InstallGame(world, scenario, options);
  tools.Install(world, options);
  if (options.scene && *options.scene >= world.sceneCount()) return {"no such scene", {}};
  if (!world.LoadSceneNow(0)) return {"the first scene could not be built", {}};
  if (options.scene && *options.scene != 0) world.LoadScene(*options.scene);
  eng::HeadlessRunner runner(world, options);
  const int code = runner.Run(std::vector<eng::Driver*>{tools.driver()});
  // Detached before the dump, so the observer sees nothing past the run.
  world.SetFrameObserver(nullptr);
  if (code != 0) return {"the replay ended with code " + std::to_string(code), {}};
  return {"", eng::DumpStore(world.store())};
}

}  // namespace game
