#include <atomic>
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

// A track 200 units long: a ground, ten walls of 80 locked parts and 200 loose bodies (bombs
// and parts) falling onto it and sliding about: 1,001 colliders.
struct Track {
  eng::MemoryStore store;
  eng::World world{store, 3};
  eng::Physics* physics = &world.AddSystem(std::make_unique<eng::Physics>());

  Track() {
    eng::SceneObject& ground = world.CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 100});
    ground.AddComponent<eng::BoxCollider>().size = {12, 1, 220};
    for (int wall = 0; wall < 10; ++wall) {
      for (int i = 0; i < 80; ++i) {
        eng::SceneObject& part = world.CreateObject("part");
        part.transform().SetPosition({-2.0f + 0.5f * static_cast<float>(i % 10),
                                      0.25f + 0.5f * static_cast<float>(i / 10),
                                      10.0f + 20.0f * static_cast<float>(wall)});
        part.AddComponent<eng::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        part.AddComponent<eng::Rigidbody>().constraints = eng::RigidbodyConstraints::FreezeAll;
      }
    }
    for (int i = 0; i < 200; ++i) {
      eng::SceneObject& o = world.CreateObject("loose");
      o.transform().SetPosition({world.random().Range(-4.0f, 4.0f),
                                 world.random().Range(1.0f, 6.0f),
                                 world.random().Range(0.0f, 200.0f)});
      if (i % 2) {
        o.AddComponent<eng::SphereCollider>().radius = 0.25f;
      } else {
        o.AddComponent<eng::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
      }
      auto& b = o.AddComponent<eng::Rigidbody>();
      b.velocity = {world.random().Range(-2.0f, 2.0f), 0, world.random().Range(-5.0f, 5.0f)};
    }
    for (int f = 0; f < 50; ++f)
      physics->PhysicsStep(world, 0.02f);
  }
};

void BM_PhysicsTick200Of1000(benchmark::State& state) {
  Track track;
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench::Allocations();
    track.physics->PhysicsStep(track.world, 0.02f);
    allocations += bench::Allocations() - before;
  }
  state.counters["colliders"] = track.physics->colliderCount();
  state.counters["bodies"] = track.physics->bodyCount();
  state.counters["substeps"] = track.physics->lastSubSteps();
  state.counters["allocs/tick"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsTick200Of1000)->Unit(benchmark::kMicrosecond);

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
