#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/store/SqliteStore.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A store in its own temp directory, removed afterwards.
class BenchStore {
 public:
  BenchStore()
      : dir_(fs::temp_directory_path() / ("tapdrive-storebench-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    store_ = SqliteStore::Open((dir_ / "save.db").string());
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  SqliteStore& operator*() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<SqliteStore> store_;
};

// Mean and 99th percentile of the iterations' times, in microseconds, as counters.
class Latencies {
 public:
  explicit Latencies(benchmark::State& state) : state_(state) { times_.reserve(1 << 20); }
  ~Latencies() {
    if (times_.empty()) return;
    double sum = 0.0;
    for (double t : times_)
      sum += t;
    std::sort(times_.begin(), times_.end());
    state_.counters["mean_us"] = sum / static_cast<double>(times_.size());
    state_.counters["p99_us"] = times_[times_.size() * 99 / 100];
  }
  Latencies(const Latencies&) = delete;
  Latencies& operator=(const Latencies&) = delete;

  template <class F>
  void Time(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    if (times_.size() < times_.capacity()) times_.push_back(took.count());
  }

 private:
  benchmark::State& state_;
  std::vector<double> times_;
};

// What a frame with a tap and an income payment writes.
void WriteFrame(SqliteStore& store, float v) {
  store.SetFloat("money", v);
  store.SetFloat("total_earn", v * 2.0f);
  store.SetFloat("highScore", v * 3.0f);
  store.SetInt("SpawnNumber", static_cast<int>(v));
}

// The main thread's part of a frame's save: its writes and the hand-over at the frame end.
// Between frames, untimed, the writer saves it, as it does long before a 60 fps game's next
// frame, so each hand-over wakes it.
void BM_StoreFrameCommit(benchmark::State& state) {
  BenchStore store;
  Latencies latencies(state);
  float v = 0.0f;
  // The first frames add the keys to the store's table and grow the three hand-over lists that
  // take turns; a game's frames after them only change values.
  for (int i = 0; i < 3; ++i) {
    WriteFrame(*store, v);
    (*store).Commit();
    (*store).WaitForWriter();
  }
  long allocations = 0;
  for (auto _ : state) {
    v += 0.25f;
    const long before = bench::Allocations();
    latencies.Time([&] {
      WriteFrame(*store, v);
      (*store).Commit();
    });
    allocations += bench::Allocations() - before;
    (*store).WaitForWriter();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StoreFrameCommit);

// The writer's side: a frame's writes handed over and saved, one commit after another, with
// its sync once a second among them.
void BM_StoreWriterCommit(benchmark::State& state) {
  BenchStore store;
  Latencies latencies(state);
  const uint64_t before = SqliteStore::CommitCount();
  float v = 0.0f;
  for (auto _ : state) {
    v += 0.25f;
    latencies.Time([&] {
      WriteFrame(*store, v);
      (*store).Commit();
      (*store).WaitForWriter();
    });
  }
  state.counters["commits_per_s"] = benchmark::Counter(
      static_cast<double>(SqliteStore::CommitCount() - before), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoreWriterCommit)->UseRealTime();

// A level won: the board's save, twenty keys in one transaction, and the commit with a full sync.
void BM_StoreSaveBoardAndSync(benchmark::State& state) {
  BenchStore store;
  Latencies latencies(state);
  std::string keys[20];
  for (int i = 0; i < 20; ++i)
    keys[i] = "dock" + std::to_string(i);
  int n = 0;
  for (auto _ : state) {
    ++n;
    latencies.Time([&] {
      (*store).Transaction([&] {
        for (const auto& key : keys)
          (*store).SetInt(key, n);
      });
      (*store).Sync();
    });
  }
}
BENCHMARK(BM_StoreSaveBoardAndSync);

// A read is a lookup in memory.
void BM_StoreGetFloat(benchmark::State& state) {
  BenchStore store;
  (*store).SetFloat("money", 12.7f);
  const std::string key = "money";
  for (auto _ : state)
    benchmark::DoNotOptimize((*store).GetFloat(key));
}
BENCHMARK(BM_StoreGetFloat);

}  // namespace
}  // namespace eng
