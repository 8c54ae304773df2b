#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/car/CarPositionerScript.h"
#include "game/scenes/GameSetup.h"

namespace {

// The level the game opens at: the store's reached level (a scene's build index) and the level
// number it shows; 0 leaves a fresh store, which opens the first level.
struct Level {
  int scene = 0;
  int number = 0;
};

// The whole game with the shipped settings and its telemetry file, headless, in the level's
// scene; a finger taps the track (down one frame, up the next) every `tapEvery` frames. Timed
// after five minutes of play, once each kind of event (the first ad impression, transaction
// report, review request) has happened once and grown what it keeps.
void RunGameFrames(benchmark::State& state, Level level, int tapEvery) {
  eng::Log::SetEcho(false);
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("tapdrive-frame-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dataDir);
  eng::MemoryStore store;
  if (level.scene > 0) {
    store.SetInt("reachedLevel", level.scene);
    store.SetInt("fakeLevelNumber", level.number);
  }
  eng::World world(store, 1);
  eng::Scenario scenario;
  eng::Options options;
  options.remoteConfig = std::string(TAPDRIVE_ASSETS_DIR) + "/remote-config.example.json";
  options.dataDir = dataDir.string();
  game::InstallGame(world, scenario, options);
  world.LoadSceneNow(0);
  eng::Input* input = world.GetSystem<eng::Input>();
  long frame = 0;
  auto step = [&] {
    if (input) input->FeedPointer(0, {540.0f, 1500.0f}, frame % tapEvery == 0);
    world.Frame(1.0f / 60.0f);
    ++frame;
  };
  for (int i = 0; i < 600; ++i)
    step();  // the level loads, pools fill, popups cycle
  // Past the level's opening, as after the first fitted part: taps drive the car.
  if (level.scene > 0) {
    if (auto* car = world.FindObjectOfType<game::CarPositionerScript>()) car->SetStateToMin();
    for (int i = 0; i < 300; ++i)
      step();
  }
  const int scene = world.sceneIndex();
  for (int i = 0; i < 5 * 60 * 60 + 300; ++i)
    step();
  if (world.sceneIndex() != scene) state.SkipWithError("the level ended during the warm-up");

  long allocations = 0;
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const long before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    step();
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    allocations += bench::Allocations() - before;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  // The targets are for the frame's median and its 99th percentile, not the mean.
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) {
    return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
  };
  if (!micros.empty()) {
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
  }
  world.Shutdown();
  std::filesystem::remove_all(dataDir);
}

// The first level, a tap every 20th frame: the car mostly idles.
void BM_GameFrame(benchmark::State& state) {
  RunGameFrames(state, {}, 20);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// Level 2, ten taps a second: faster than the cool-down lets the car go, so within two seconds
// it stands at its limit short of the first obstacle, and nothing is bought, merged or fitted.
void BM_GameFrameLevel2Parked(benchmark::State& state) {
  RunGameFrames(state, {4, 2}, 6);
}
BENCHMARK(BM_GameFrameLevel2Parked)->Unit(benchmark::kMicrosecond);

// Level 10, the busiest of the ten (the most objects and obstacles), parked the same way.
void BM_GameFrameLevel10Parked(benchmark::State& state) {
  RunGameFrames(state, {12, 10}, 6);
}
BENCHMARK(BM_GameFrameLevel10Parked)->Unit(benchmark::kMicrosecond);

}  // namespace
