#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/autoplay/AutoplayPlayer.h"
#include "game/autoplay/AutoplaySettings.h"
#include "game/scenes/GameSetup.h"

namespace game {

// The real game with the shipped remote settings, played by the automatic player through the
// same frame loop the headless runner drives; on a fresh store, or one `save` fills first.
struct AutoplayRun {
  static constexpr float kDt = 1.0f / 60.0f;

  eng::MemoryStore store;
  eng::World world;
  eng::Scenario scenario;
  int code = -1;
  AutoplayReport report;

  AutoplayRun(const AutoplaySettings& settings, uint32_t seed,
              const std::function<void(eng::PrefStore&)>& save = {})
      : world(store, seed) {
    eng::Log::SetEcho(false);
    if (save) save(store);
    eng::Options options;
    options.remoteConfig = std::string(TAPDRIVE_ASSETS_DIR) + "/remote-config.example.json";
    InstallGame(world, scenario, options);
    world.LoadSceneNow(0);
    AutoplayPlayer player(settings, seed);
    const std::function<void(long)> advance = [this](long n) {
      for (long i = 0; i < n; ++i)
        world.Frame(kDt);
    };
    code = player.Drive(world, advance, kDt);
    report = player.report();
  }
  ~AutoplayRun() { world.Shutdown(); }
};

}  // namespace game
