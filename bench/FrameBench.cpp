#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/scenes/GameSetup.h"

namespace {

// The whole game with the shipped settings, headless, in the first level scene; every 20th
// frame a tap on the track.
void BM_GameFrame(benchmark::State& state) {
  eng::Log::SetEcho(false);
  eng::MemoryStore store;
  eng::World world(store, 1);
  eng::Scenario scenario;
  eng::Options options;
  options.remoteConfig = std::string(TAPDRIVE_ASSETS_DIR) + "/remote-config.example.json";
  game::InstallGame(world, scenario, options);
  world.LoadSceneNow(0);
  eng::Input* input = world.GetSystem<eng::Input>();
  long frame = 0;
  auto step = [&] {
    if (input) input->FeedPointer(0, {540.0f, 1500.0f}, frame % 20 == 0);
    world.Frame(1.0f / 60.0f);
    ++frame;
  };
  for (int i = 0; i < 600; ++i)
    step();  // the level loads, pools fill, popups cycle

  long allocations = 0;
  for (auto _ : state) {
    const long before = bench::Allocations();
    step();
    allocations += bench::Allocations() - before;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  world.Shutdown();
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
