#pragma once

#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/Geometry.h"
#include "engine/physics/Rigidbody.h"

// What the files of the physics step share; only engine/physics includes it.
namespace eng::physics_detail {

constexpr int kMaxCellsPerEntry = 64;       // bigger volumes are checked on their own
constexpr float kMaxCellCoordinate = 1e6f;  // beyond it a volume counts as oversized
constexpr float kGridCell = 4.0f;           // about a car's length: few cells per collider
constexpr uint32_t kMinGridBuckets = 64;
constexpr float kSweepMargin = 0.05f;  // room for pushes beyond the predicted motion

inline uint32_t CellHash(int x, int y, int z) {
  return static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
         static_cast<uint32_t>(z) * 83492791u;
}

// The grid cells a box covers; false when it is too large (or too far out) for the grid.
inline bool CellRange(const Aabb& b, float cell, glm::ivec3& lo, glm::ivec3& hi) {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(b.min[i]) || !std::isfinite(b.max[i])) return false;
    const float a = std::floor(b.min[i] / cell), c = std::floor(b.max[i] / cell);
    if (std::fabs(a) > kMaxCellCoordinate || std::fabs(c) > kMaxCellCoordinate) return false;
    lo[i] = static_cast<int>(a);
    hi[i] = static_cast<int>(c);
  }
  const long count = static_cast<long>(hi.x - lo.x + 1) * (hi.y - lo.y + 1) * (hi.z - lo.z + 1);
  return count <= kMaxCellsPerEntry;
}

// How many table rows ahead the per-step walks fetch the objects a row points to: at 16,000
// colliders those no longer fit the cache, and waiting for each in turn doubles the walk.
constexpr size_t kPrefetchAhead = 8;

inline void Prefetch(const void* p) {
  if (p) __builtin_prefetch(p);
}

inline bool Dynamic(const Rigidbody* b) {
  return b && !b->isKinematic;
}

}  // namespace eng::physics_detail
