#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/MemoryStore.h"

namespace {

// A ground, walls of 80 locked parts every 20 units and loose bodies (bombs and parts)
// falling onto it and sliding about: a fifth of the colliders move. At 1,000 (and the ground)
// the track is 200 units long with ten walls, as in the Bullet peer's scene. Loose bodies at
// rest sleep unless `sleep` is off.
void BuildTrack(eng::World& world, int colliders, bool sleep = true) {
  const int loose = colliders / 5;
  const int parts = colliders - loose;
  const float length = static_cast<float>(colliders) / 5.0f;
  eng::SceneObject& ground = world.CreateObject("ground");
  ground.transform().SetPosition({0, -0.5f, length / 2});
  ground.AddComponent<eng::BoxCollider>().size = {12, 1, length + 20};
  for (int i = 0; i < parts; ++i) {
    const int k = i % 80;
    eng::SceneObject& part = world.CreateObject("part");
    part.transform().SetPosition({-2.0f + 0.5f * static_cast<float>(k % 10),
                                  0.25f + 0.5f * static_cast<float>(k / 10),
                                  10.0f + 20.0f * static_cast<float>(i / 80)});
    part.AddComponent<eng::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    part.AddComponent<eng::Rigidbody>().constraints = eng::RigidbodyConstraints::FreezeAll;
  }
  for (int i = 0; i < loose; ++i) {
    eng::SceneObject& o = world.CreateObject("loose");
    o.transform().SetPosition({world.random().Range(-4.0f, 4.0f), world.random().Range(1.0f, 6.0f),
                               world.random().Range(0.0f, length)});
    if (i % 2) {
      o.AddComponent<eng::SphereCollider>().radius = 0.25f;
    } else {
      o.AddComponent<eng::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    }
    auto& b = o.AddComponent<eng::Rigidbody>();
    if (!sleep) b.sleepThreshold = 0.0f;
    b.velocity = {world.random().Range(-2.0f, 2.0f), 0, world.random().Range(-5.0f, 5.0f)};
  }
}

struct Track {
  eng::MemoryStore store;
  eng::World world{store, 3};
  eng::Physics* physics = &world.AddSystem(std::make_unique<eng::Physics>());

  explicit Track(int colliders = 1000, bool sleep = true, int warmUp = 50) {
    BuildTrack(world, colliders, sleep);
    for (int f = 0; f < warmUp; ++f)
      physics->PhysicsStep(world, 0.02f);
  }
};

// Steps the track, counting heap allocations per step (none are expected) and the bodies
// awake in each.
void RunTicks(benchmark::State& state, int colliders, bool sleep = true, int warmUp = 50) {
  Track track(colliders, sleep, warmUp);
  long allocations = 0;
  long awake = 0;
  for (auto _ : state) {
    const long before = bench::Allocations();
    track.physics->PhysicsStep(track.world, 0.02f);
    allocations += bench::Allocations() - before;
    awake += track.physics->awakeBodyCount();
  }
  state.counters["colliders"] = track.physics->colliderCount();
  state.counters["bodies"] = track.physics->bodyCount();
  state.counters["substeps"] = track.physics->lastSubSteps();
  state.counters["allocs/tick"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["awake"] =
      benchmark::Counter(static_cast<double>(awake), benchmark::Counter::kAvgIterations);
}

void BM_PhysicsTick200Of1000(benchmark::State& state) {
  RunTicks(state, 1000);
}
BENCHMARK(BM_PhysicsTick200Of1000)->Unit(benchmark::kMicrosecond);

// The peer's own window: the 3,000 steps right after the warm-up, settling included.
BENCHMARK(BM_PhysicsTick200Of1000)
    ->Name("BM_PhysicsTick200Of1000First3000")
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// Every body kept awake, as the Bullet peer with --no-sleep.
void BM_PhysicsTick200Of1000Awake(benchmark::State& state) {
  RunTicks(state, 1000, false);
}
BENCHMARK(BM_PhysicsTick200Of1000Awake)->Unit(benchmark::kMicrosecond);

void ColliderCounts(benchmark::internal::Benchmark* b) {
  for (int colliders : {250, 1000, 4000, 16000})
    b->Arg(colliders);
}

// The same track at 250 to 16,000 colliders once its loose bodies came to rest (after 6 s):
// the tick should grow in step with them. Timed from the first steps, the larger tracks would
// weigh the settling more, as they run fewer of them.
void BM_PhysicsTickScaling(benchmark::State& state) {
  RunTicks(state, static_cast<int>(state.range(0)), true, 300);
}
BENCHMARK(BM_PhysicsTickScaling)->Apply(ColliderCounts)->Unit(benchmark::kMicrosecond);

// The same with every body awake and moving about.
void BM_PhysicsTickScalingAwake(benchmark::State& state) {
  RunTicks(state, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_PhysicsTickScalingAwake)->Apply(ColliderCounts)->Unit(benchmark::kMicrosecond);

// The growth from 1,000 to 16,000 colliders measured side by side: both tracks stepped in turns
// in one process, so that both sizes see the same moments of a shared machine. Each round steps
// the small track four times and times the last three, then the large one twice and times the
// second: each timed step follows a step of its own track, as in a game that runs one scene, not
// the other track's, which pushed its data out of the caches. Range 0: every body awake (0) or
// the bodies at rest after 6 s (1).
void BM_PhysicsTickGrowth(benchmark::State& state) {
  const bool sleep = state.range(0) != 0;
  Track small(1000, sleep, 300);
  Track large(16000, sleep, 300);
  std::vector<double> smallTimes, largeTimes;
  smallTimes.reserve(3 * static_cast<size_t>(state.max_iterations));
  largeTimes.reserve(static_cast<size_t>(state.max_iterations));
  auto timed = [](Track& track) {
    const auto start = std::chrono::steady_clock::now();
    track.physics->PhysicsStep(track.world, 0.02f);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
  };
  for (auto _ : state) {
    small.physics->PhysicsStep(small.world, 0.02f);
    for (int i = 0; i < 3; ++i)
      smallTimes.push_back(timed(small));
    large.physics->PhysicsStep(large.world, 0.02f);
    largeTimes.push_back(timed(large));
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double fastest = *std::min_element(largeTimes.begin(), largeTimes.end()) /
                         *std::min_element(smallTimes.begin(), smallTimes.end());
  const double middle = median(largeTimes) / median(smallTimes);
  const double linear = static_cast<double>(large.physics->colliderCount()) /
                        static_cast<double>(small.physics->colliderCount());
  state.counters["growth_fastest"] = fastest;
  state.counters["growth_median"] = middle;
  // The target: within 1.3 of linear.
  state.counters["of_linear_fastest"] = fastest / linear;
  state.counters["of_linear_median"] = middle / linear;
}
BENCHMARK(BM_PhysicsTickGrowth)
    ->ArgName("at_rest")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

// Loading the track as a scene (built, then every component enabled), its first step, and
// loading an empty scene over it (every collider and body leaves).
void BM_PhysicsSceneLoadAndUnload(benchmark::State& state) {
  const int colliders = static_cast<int>(state.range(0));
  eng::MemoryStore store;
  eng::World world{store, 3};
  eng::Physics& physics = world.AddSystem(std::make_unique<eng::Physics>());
  world.SetSceneList({{"empty", [](eng::World&) {}},
                      {"track", [colliders](eng::World& w) { BuildTrack(w, colliders); }}});
  for (auto _ : state) {
    world.LoadSceneNow(1);
    physics.PhysicsStep(world, 0.02f);
    world.LoadSceneNow(0);
  }
  state.counters["colliders"] = colliders;
}
BENCHMARK(BM_PhysicsSceneLoadAndUnload)->Apply(ColliderCounts)->Unit(benchmark::kMillisecond);

void BM_Raycast10000(benchmark::State& state) {
  Track track;
  std::vector<std::pair<glm::vec3, glm::vec3>> rays;
  for (int i = 0; i < 10000; ++i) {
    const glm::vec3 from{track.world.random().Range(-5.0f, 5.0f), 20.0f,
                         track.world.random().Range(0.0f, 200.0f)};
    const glm::vec3 to{track.world.random().Range(-5.0f, 5.0f), 0.0f,
                       from.z + track.world.random().Range(-10.0f, 10.0f)};
    rays.emplace_back(from, glm::normalize(to - from));
  }
  long hits = 0;
  for (auto _ : state) {
    for (const auto& [origin, dir] : rays) {
      eng::RaycastHit hit;
      hits += track.physics->Raycast(origin, dir, hit, 100.0f) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hit share"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations() * 10000);
}
BENCHMARK(BM_Raycast10000)->Unit(benchmark::kMillisecond);

}  // namespace
