#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/RadixSort.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using physics_detail::CellHash;
using physics_detail::CellRange;
using physics_detail::Dynamic;
using physics_detail::kMinGridBuckets;

namespace {

// Entry indices stay far below 2^30 (a row is 512 bytes), so a pair's key holds both and its kind.
constexpr int kPairIndexShift = 32;
constexpr int kPairKindBits = 2;
constexpr int kSweepKeyShift = 32;  // above a mover's place in movers_
constexpr uint64_t kLow32 = 0xffffffffu;

}  // namespace

void Physics::FindPairs() {
  pairKeys_.clear();
  SortMovers();
  // Movers against everything that stands still, through the grid of the last step. Taken
  // along the sweep's axis, neighbours look in the same cells one after another: at thousands
  // of movers, in index order each would fetch its cells and their boxes anew.
  for (const SweepItem& item : sweep_) {
    const int m = item.index;
    const Aabb& swept = item.box;
    const uint32_t stamp = ++stamp_;
    auto consider = [&](int j) {
      Box& bj = boxes_[static_cast<size_t>(j)];
      if (bj.mover || bj.stamp == stamp) return;
      bj.stamp = stamp;
      if (swept.Overlaps(bj.aabb)) AddPair(m, j);
    };
    glm::ivec3 lo, hi;
    if (!CellRange(swept, grid_.cell, lo, hi)) {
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
  // Movers against movers: sweep and prune along the axis they spread most along.
  SweepMovers();
  // A fixed order keeps the pushes, and so the outcome, the same from run to run (each pair
  // is added once, so the order they were found in does not matter). Thousands of movers
  // find thousands of pairs: a comparison sort would grow faster than they do.
  RadixSort(pairKeys_, sortScratch_);
  pairs_.clear();
  for (uint64_t key : pairKeys_) {
    Pair p;
    p.a = static_cast<int>(key >> kPairIndexShift);
    p.b = static_cast<int>((key & kLow32) >> kPairKindBits);
    p.kind = static_cast<PairKind>(key & ((1u << kPairKindBits) - 1));
    pairs_.push_back(p);
  }
}

void Physics::AddPair(int a, int b) {
  const Tag& ta = tags_[static_cast<size_t>(a)];
  const Tag& tb = tags_[static_cast<size_t>(b)];
  if (ta.object == tb.object) return;
  if (ta.body && ta.body == tb.body) return;
  Entry& ea = entries_[static_cast<size_t>(a)];
  Entry& eb = entries_[static_cast<size_t>(b)];
  auto locked = [](const Entry& e) { return Dynamic(e.body) && !e.dynamic; };
  auto moved = [&](int i, const Entry& e) {
    return boxes_[static_cast<size_t>(i)].mover && !e.fresh;
  };
  PairKind kind = PairKind::None;
  if (boxes_[static_cast<size_t>(a)].trigger || boxes_[static_cast<size_t>(b)].trigger) {
    kind = PairKind::Trigger;
  } else if (ea.dynamic || eb.dynamic || (locked(ea) && moved(b, eb)) ||
             (locked(eb) && moved(a, ea))) {
    // A locked body still reports what runs into it, but two things that stand still (locked
    // parts side by side, a part on the ground) keep no contact.
    kind = PairKind::Collision;
  }
  if (kind == PairKind::None) return;
  if (ta.serial > tb.serial) std::swap(a, b);
  pairKeys_.push_back(static_cast<uint64_t>(a) << kPairIndexShift |
                      static_cast<uint64_t>(b) << kPairKindBits | static_cast<uint64_t>(kind));
}

void Physics::SortMovers() {
  sweep_.clear();
  if (unsorted_.empty()) return;
  Aabb spread = unsorted_[0].box;
  for (const SweepItem& item : unsorted_)
    spread = spread.Union(item.box);
  const glm::vec3 size = spread.max - spread.min;
  sweepAxis_ = size.x >= size.y ? (size.x >= size.z ? 0 : 2) : (size.y >= size.z ? 1 : 2);
  // Ties keep index order, as movers_ has it.
  sweepKeys_.clear();
  for (size_t i = 0; i < unsorted_.size(); ++i) {
    const float start = unsorted_[i].box.min[sweepAxis_];
    sweepKeys_.push_back(static_cast<uint64_t>(SortableFloat(start)) << kSweepKeyShift | i);
  }
  RadixSort(sweepKeys_, sortScratch_);
  for (uint64_t key : sweepKeys_)
    sweep_.push_back(unsorted_[key & kLow32]);
}

void Physics::SweepMovers() {
  const int axis = sweepAxis_;
  for (size_t i = 0; i < sweep_.size(); ++i) {
    const Aabb& ai = sweep_[i].box;
    for (size_t j = i + 1; j < sweep_.size(); ++j) {
      const Aabb& aj = sweep_[j].box;
      if (aj.min[axis] > ai.max[axis]) break;
      if (ai.Overlaps(aj)) AddPair(sweep_[i].index, sweep_[j].index);
    }
  }
}

void Physics::RebuildGrid() {
  gridDirty_ = false;
  anySettling_ = false;
  for (Entry& e : entries_)
    e.settled = true;
  BuildGrid(grid_, GridContent::AtRest);
  BuildGrid(moverGrid_, GridContent::Nothing);
}

void Physics::SettleStoppedMovers() {
  // Colliders that stopped join the grid at rest; those still moving stay out of it.
  anySettling_ = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!boxes_[i].mover) entries_[i].settled = true;
  }
  BuildGrid(grid_, GridContent::AtRest);
}

void Physics::BuildGrid(Grid& g, GridContent content) {
  auto bucketsFor = [](size_t items) {
    uint32_t n = kMinGridBuckets;
    while (n < items * 2)
      n *= 2;
    return n;
  };
  // The movers' grid is sized for this step's movers, not for every collider, within the
  // room that every collider would need (so no step allocates).
  const size_t items = content == GridContent::AtRest   ? entries_.size()
                       : content == GridContent::Movers ? movers_.size()
                                                        : 0;
  const uint32_t buckets = bucketsFor(items);
  g.offsets.reserve(bucketsFor(entries_.size()) + 1);
  g.mask = buckets - 1;
  g.offsets.assign(buckets + 1, 0);
  g.scratch.clear();
  // Room for two cells a collider: colliders that come to rest across cells join without the
  // grid growing in a step.
  g.scratch.reserve(entries_.size() * 2);
  g.items.reserve(entries_.size() * 2);
  g.oversized.clear();
  g.any = false;
  auto place = [&](int i) {
    const Aabb& b = boxes_[static_cast<size_t>(i)].aabb;
    g.bounds = g.any ? g.bounds.Union(b) : b;
    g.any = true;
    glm::ivec3 lo, hi;
    if (!CellRange(b, g.cell, lo, hi)) {
      g.oversized.push_back(i);
      return;
    }
    for (int x = lo.x; x <= hi.x; ++x) {
      for (int y = lo.y; y <= hi.y; ++y) {
        for (int z = lo.z; z <= hi.z; ++z) {
          const uint32_t bucket = CellHash(x, y, z) & g.mask;
          g.scratch.emplace_back(bucket, i);
          ++g.offsets[bucket + 1];
        }
      }
    }
  };
  // In index order, so each bucket lists its colliders by index.
  if (content == GridContent::AtRest) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].settled) place(static_cast<int>(i));
    }
  } else if (content == GridContent::Movers) {
    for (int m : movers_) {
      if (!entries_[static_cast<size_t>(m)].settled) place(m);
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
