#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameSamples.h"
#include "app/HeadlessReplay.h"
#include "engine/core/Log.h"
#include "engine/input/Recording.h"

namespace {

// The automatic player's recorded run through a whole level (buys, merges, fits, walls, bombs,
// the success panel) replayed frame by frame by the headless runner, as `--replay` plays it.
// An iteration is one whole replay, timed by its frames alone; the counters are over the play
// frames of every replay.
void ReplayPlay(benchmark::State& state, const char* file) {
  eng::Log::SetEcho(false);
  const std::string path = std::string(TAPDRIVE_BENCH_DATA) + "/" + file;
  eng::Recording recording;
  if (std::string error = eng::Recording::Load(path, recording); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto frames = static_cast<size_t>(recording.frameCount());
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("tapdrive-play-bench-" + std::to_string(getpid()));
  std::vector<float> micros;
  long allocations = 0;
  long allocatingFrames = 0;
  for (auto _ : state) {
    game::FrameSamples samples(frames + 1);
    if (const auto run = game::PlayHeadlessReplay(path, dataDir.string(), &samples);
        !run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      break;
    }
    double seconds = 0.0;
    for (size_t i = 0; i < samples.micros().size(); ++i) {
      seconds += samples.micros()[i] * 1e-6;
      if (i < game::kReplayLoadFrames) continue;
      micros.push_back(samples.micros()[i]);
      allocations += samples.allocations()[i];
      if (samples.allocations()[i] != 0) ++allocatingFrames;
    }
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove_all(dataDir);
  if (micros.empty()) return;
  const auto n = static_cast<double>(micros.size());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  const auto replays = static_cast<double>(state.iterations());
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / replays;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<size_t>(q * (n - 1.0))]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
  state.counters["frames"] = n / replays;
}

// Level 2 played through by the automatic player at its default four taps a second.
void BM_GameFrameLevel2Play(benchmark::State& state) {
  ReplayPlay(state, "level2-play.json");
}
BENCHMARK(BM_GameFrameLevel2Play)->UseManualTime()->Unit(benchmark::kMillisecond);

// Level 10, the longest track with the most obstacles, played through the same way.
void BM_GameFrameLevel10Play(benchmark::State& state) {
  ReplayPlay(state, "level10-play.json");
}
BENCHMARK(BM_GameFrameLevel10Play)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
