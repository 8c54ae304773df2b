#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using physics_detail::CellHash;
using physics_detail::CellRange;
using physics_detail::Dynamic;

void Physics::FindPairs() {
  pairs_.clear();
  // Movers against everything that stands still, through the grid of the last step.
  for (int m : movers_) {
    Entry& em = entries_[static_cast<size_t>(m)];
    const uint32_t stamp = ++stamp_;
    auto consider = [&](int j) {
      Entry& ej = entries_[static_cast<size_t>(j)];
      if (ej.mover || ej.stamp == stamp) return;
      ej.stamp = stamp;
      if (em.swept.Overlaps(ej.aabb)) AddPair(m, j);
    };
    glm::ivec3 lo, hi;
    if (!CellRange(em.swept, grid_.cell, lo, hi)) {
      for (size_t j = 0; j < entries_.size(); ++j)
        consider(static_cast<int>(j));
      continue;
    }
    for (int x = lo.x; x <= hi.x; ++x) {
      for (int y = lo.y; y <= hi.y; ++y) {
        for (int z = lo.z; z <= hi.z; ++z) {
          const uint32_t bucket = CellHash(x, y, z) & grid_.mask;
          for (uint32_t k = grid_.offsets[bucket]; k < grid_.offsets[bucket + 1]; ++k) {
            consider(grid_.items[k]);
          }
        }
      }
    }
    for (int j : grid_.oversized)
      consider(j);
  }
  // Movers against movers: sweep and prune along x.
  std::sort(movers_.begin(), movers_.end(), [&](int a, int b) {
    const float ax = entries_[static_cast<size_t>(a)].swept.min.x;
    const float bx = entries_[static_cast<size_t>(b)].swept.min.x;
    return ax != bx ? ax < bx : a < b;
  });
  for (size_t i = 0; i < movers_.size(); ++i) {
    const Aabb& ai = entries_[static_cast<size_t>(movers_[i])].swept;
    for (size_t j = i + 1; j < movers_.size(); ++j) {
      const Aabb& aj = entries_[static_cast<size_t>(movers_[j])].swept;
      if (aj.min.x > ai.max.x) break;
      if (ai.Overlaps(aj)) AddPair(movers_[i], movers_[j]);
    }
  }
  // A fixed order keeps the pushes, and so the outcome, the same from run to run.
  std::sort(pairs_.begin(), pairs_.end(),
            [&](const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
}

void Physics::AddPair(int a, int b) {
  Entry& ea = entries_[static_cast<size_t>(a)];
  Entry& eb = entries_[static_cast<size_t>(b)];
  if (&ea.collider->object() == &eb.collider->object()) return;
  if (ea.body && ea.body == eb.body) return;
  PairKind kind = PairKind::None;
  if (ea.collider->isTrigger || eb.collider->isTrigger) {
    kind = PairKind::Trigger;
  } else if (Dynamic(ea.body) || Dynamic(eb.body)) {
    kind = PairKind::Collision;
  }
  if (kind == PairKind::None) return;
  if (ea.serial > eb.serial) std::swap(a, b);
  Pair p;
  p.a = a;
  p.b = b;
  p.kind = kind;
  pairs_.push_back(p);
}

void Physics::RebuildGrid() {
  gridDirty_ = false;
  Grid& g = grid_;
  uint32_t buckets = 64;
  while (buckets < entries_.size() * 2)
    buckets *= 2;
  g.mask = buckets - 1;
  g.offsets.assign(buckets + 1, 0);
  g.scratch.clear();
  g.oversized.clear();
  g.any = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Aabb& b = entries_[i].aabb;
    g.bounds = g.any ? g.bounds.Union(b) : b;
    g.any = true;
    glm::ivec3 lo, hi;
    if (!CellRange(b, g.cell, lo, hi)) {
      g.oversized.push_back(static_cast<int>(i));
      continue;
    }
    for (int x = lo.x; x <= hi.x; ++x) {
      for (int y = lo.y; y <= hi.y; ++y) {
        for (int z = lo.z; z <= hi.z; ++z) {
          const uint32_t bucket = CellHash(x, y, z) & g.mask;
          g.scratch.emplace_back(bucket, static_cast<int>(i));
          ++g.offsets[bucket + 1];
        }
      }
    }
  }
  for (uint32_t b = 0; b < buckets; ++b)
    g.offsets[b + 1] += g.offsets[b];
  g.items.resize(g.scratch.size());
  // Counting sort into buckets; `fill` walks each bucket's next free slot.
  std::vector<uint32_t>& fill = g.offsets;
  for (const auto& [bucket, item] : g.scratch)
    g.items[fill[bucket]++] = item;
  for (uint32_t b = buckets; b > 0; --b)
    fill[b] = fill[b - 1];
  fill[0] = 0;
}

}  // namespace eng
