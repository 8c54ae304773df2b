#pragma once

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/scenes/GameSetup.h"

namespace fuzz {

// The game installed as the executable installs it, headless, with the shipped settings and
// nothing written to disk: the store in memory, telemetry kept in the process.
struct GameWorld {
  eng::Options options;
  eng::MemoryStore store;
  std::unique_ptr<eng::World> world;
  eng::Scenario scenario;

  GameWorld() {
    options.headless = true;
    options.remoteConfig = TAPDRIVE_ASSETS_DIR "/remote-config.example.json";
    world = std::make_unique<eng::World>(store, options.seed);
    game::InstallGame(*world, scenario, options);
  }
  ~GameWorld() { world->Shutdown(); }
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;
};

}  // namespace fuzz
