/*
 * Times loading a generated first level and replacing it with scene 0, one pair per iteration. The
 * level goes into a directory of its own, the asset variable points there while the game is
 * installed and run, and both are undone at the end.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/CrowdedLevel.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/scenes/GameSetup.h"

namespace {

namespace fs = std::filesystem;

// A build index: FrameBench pairs scene 4 with level 2, which puts level 1 at 3.
constexpr int kFirstLevelScene = 3;

// The first level scene loaded with 250 to 2,000 obstacles (about 12 wall parts each), and the
// map scene loaded over it again.
void BM_LoadCrowdedLevel(benchmark::State& state) {
  const fs::path dir =
      fs::temp_directory_path() / ("tapdrive-bench-level-" + std::to_string(::getpid()));
  bench::WriteCrowdedLevel(dir, static_cast<int>(state.range(0)));
  setenv("TAPDRIVE_ASSETS_DIR", dir.c_str(), 1);
  eng::Log::SetEcho(false);
  eng::MemoryStore store;
  eng::World world(store, 1);
  eng::Scenario scenario;
  game::InstallGame(world, scenario, eng::Options{});
  world.LoadSceneNow(0);
  for (auto _ : state) {
    world.LoadSceneNow(kFirstLevelScene);
    world.LoadSceneNow(0);
  }
  world.Shutdown();
  // Cleared so that benchmarks run later in this process don't look in the removed directory.
  unsetenv("TAPDRIVE_ASSETS_DIR");
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadCrowdedLevel)->Arg(250)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
