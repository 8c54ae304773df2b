#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

// Each call is one durable commit, so this measures the sync to disk.
void BM_SqliteSetFloat(benchmark::State& state) {
  BenchStore store;
  float v = 0.0f;
  for (auto _ : state)
    (*store).SetFloat("player.speed", v += 0.25f);
}
BENCHMARK(BM_SqliteSetFloat);

void BM_SqliteGetFloat(benchmark::State& state) {
  BenchStore store;
  (*store).SetFloat("player.speed", 12.7f);
  for (auto _ : state)
    benchmark::DoNotOptimize((*store).GetFloat("player.speed"));
}
BENCHMARK(BM_SqliteGetFloat);

// Twenty keys in one commit: what saving a finished run costs.
void BM_SqliteTransaction20Keys(benchmark::State& state) {
  BenchStore store;
  std::string keys[20];
  for (int i = 0; i < 20; ++i)
    keys[i] = "run.stat" + std::to_string(i);
  int n = 0;
  for (auto _ : state) {
    ++n;
    (*store).Transaction([&] {
      for (const auto& key : keys)
        (*store).SetInt(key, n);
    });
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_SqliteTransaction20Keys);

}  // namespace
}  // namespace eng
