#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/flow/GameManager.h"
#include "game/scenes/GameSetup.h"
#include "game/services/AdService.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/RemoteSettings.h"
#include "game/services/TelemetryLog.h"

namespace game::testing {

// The whole game on an in-memory store, headless, with telemetry kept in memory.
struct GameFixture {
  eng::MemoryStore store;
  eng::World world{store};
  eng::Scenario scenario;
  eng::Options options;

  GameFixture() {
    eng::Log::SetEcho(false);
    InstallGame(world, scenario, options);
  }
  // Loads the first scene and runs one frame, so the reached level is in place.
  void Start() {
    world.LoadSceneNow(0);
    world.Frame(1.0f / 60.0f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.Frame(1.0f / 60.0f);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  GameManager& gm() { return *world.FindObjectOfType<GameManager>(); }
  AdService& ads() { return *world.GetSystem<AdService>(); }
  RemoteSettings& remote() { return *world.GetSystem<RemoteSettings>(); }
  TelemetryLog& telemetry() { return *world.GetSystem<TelemetryLog>(); }
};

}  // namespace game::testing
