/*
 * Answers raycasts from two grids, one for colliders at rest and one for movers, after bringing
 * stale boxes up to date. CastRay tests the oversized colliders, then walks the cells along the
 * ray; MergeByIndex feeds both grids' lists to TestEntryRay, which narrows one shared hit. A new
 * stamp_ for each cast keeps a collider listed in several cells from being tested twice. A cast
 * therefore writes to boxes_ and may rebuild the grids, so two must not run at once.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {
namespace {

using physics_detail::CellHash;

constexpr int kMaxRayCells = 100000;  // a guard; the walk ends at the grid's bounds long before

}  // namespace

// Both lists must ascend by index, as BuildGrid leaves them. With a = {2, 5, 9}, b = {5, 7} and
// entry 5 not settled, f gets 2, 5, 7, 9, and 5 comes from b alone.
template <class F>
void Physics::MergeByIndex(const int* a, const int* aEnd, const int* b, const int* bEnd,
                           F&& f) const {
  // The grid at rest may still list movers where they were; the movers' grid has them now.
  auto skip = [&] {
    while (a != aEnd && !entries_[static_cast<size_t>(*a)].settled)
      ++a;
  };
  skip();
  while (a != aEnd || b != bEnd) {
    if (b == bEnd || (a != aEnd && *a < *b)) {
      f(*a++);
      skip();
    } else {
      f(*b++);
    }
  }
}

// The fresh flag stays set, so later casts check the shape again. A changed box only marks the
// grid dirty; the caller must rebuild before it walks the cells.
void Physics::RefreshFresh() {
  // Colliders enabled since the last step are often sized right after they were added.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.fresh) continue;
    const WorldShape now = e.collider->ComputeShape();
    if (now == e.shape) continue;
    e.shape = now;
    boxes_[i].aabb = now.Bounds();
    gridDirty_ = true;
  }
}

// RebuildGrid then counts every collider as settled and empties the movers' grid, so casts find
// them all at their new places in the grid at rest.
void Physics::SyncTransforms() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    entries_[i].shape = entries_[i].collider->ComputeShape();
    boxes_[i].aabb = entries_[i].shape.Bounds();
  }
  RebuildGrid();
}

bool Physics::TestEntryRay(int i, const glm::vec3& origin, const glm::vec3& dir,
                           const glm::vec3& invDir, float maxDistance, LayerMask mask,
                           QueryTriggers triggers, const Rigidbody* ignore, RaycastHit& hit) {
  Box& box = boxes_[static_cast<size_t>(i)];
  // Stamped before the filters, so a collider turned down once is not looked at again in later
  // cells.
  if (box.stamp == stamp_) return false;
  box.stamp = stamp_;
  const Entry& e = entries_[static_cast<size_t>(i)];
  const Collider& c = *e.collider;
  if (!MaskHasLayer(mask, c.object().layer())) return false;
  if (c.isTrigger && triggers == QueryTriggers::Ignore) return false;
  if (ignore && e.body == ignore) return false;
  float t0, t1;
  // The best hit so far shortens the ray, so boxes behind it drop out before the costlier shape
  // test.
  const float limit = std::min(maxDistance, hit.distance);
  if (!RayAabb(box.aabb, origin, invDir, limit, t0, t1)) return false;
  float t;
  glm::vec3 normal;
  if (!RayShape(e.shape, origin, dir, limit, t, normal)) return false;
  // An equal distance does not replace the hit: the collider tested first keeps it.
  if (t >= hit.distance) return false;
  hit.distance = t;
  hit.point = origin + dir * t;
  hit.normal = normal;
  hit.collider = e.collider;
  hit.object = &e.collider->object();
  hit.rigidbody = e.body;
  return true;
}

bool Physics::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask mask, QueryTriggers triggers, const Rigidbody* ignore,
                      RaycastHit& hit) {
  hit = RaycastHit{};
  const float len = glm::length(direction);
  // The negated comparisons make NaN fail too. A maxDistance of zero is accepted.
  if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return false;
  // RefreshFresh may set gridDirty_, so it has to come before the rebuild.
  if (freshCount_ > 0) RefreshFresh();
  if (gridDirty_) RebuildGrid();
  if (!grid_.any && !moverGrid_.any) return false;
  // With a unit direction, t is a distance in world units whatever length the caller passed.
  const glm::vec3 dir = direction / len;
  const glm::vec3 invDir = 1.0f / dir;
  ++stamp_;
  bool found = false;
  auto test = [&](int i) {
    found |= TestEntryRay(i, origin, dir, invDir, maxDistance, mask, triggers, ignore, hit);
  };
  // Oversized colliders are in no cell and would be missed by the walk. A hit among them also lets
  // it stop sooner.
  MergeByIndex(grid_.oversized.data(), grid_.oversized.data() + grid_.oversized.size(),
               moverGrid_.oversized.data(),
               moverGrid_.oversized.data() + moverGrid_.oversized.size(), test);
  // Walk the cells the ray crosses inside the occupied bounds, nearest first.
  float tStart, tEnd;
  const Aabb bounds = !grid_.any       ? moverGrid_.bounds
                      : moverGrid_.any ? grid_.bounds.Union(moverGrid_.bounds)
                                       : grid_.bounds;
  if (!RayAabb(bounds, origin, invDir, maxDistance, tStart, tEnd)) return found;
  // One cell size and one hash serve both grids, so their cell fields must be equal; the masks may
  // differ.
  const float cell = grid_.cell;
  const glm::vec3 p = origin + dir * tStart;
  glm::ivec3 c{static_cast<int>(std::floor(p.x / cell)), static_cast<int>(std::floor(p.y / cell)),
               static_cast<int>(std::floor(p.z / cell))};
  glm::ivec3 step;
  glm::vec3 tMax, tDelta;
  // tMax is the distance from origin, not from p, to the next cell border on an axis, and tDelta
  // the distance between borders. With cells of 4, x = 1 and a ray along +x starting in cell 0,
  // tMax.x is 3 and tDelta.x is 4, so borders lie at 3, 7 and 11. Along -x the first is at 1.
  for (int i = 0; i < 3; ++i) {
    if (dir[i] > 0.0f) {
      step[i] = 1;
      tMax[i] = ((static_cast<float>(c[i]) + 1.0f) * cell - origin[i]) * invDir[i];
      tDelta[i] = cell * invDir[i];
    } else if (dir[i] < 0.0f) {
      step[i] = -1;
      tMax[i] = (static_cast<float>(c[i]) * cell - origin[i]) * invDir[i];
      tDelta[i] = -cell * invDir[i];
    } else {
      // Infinite distances keep an axis the ray does not move along from being chosen for a step.
      step[i] = 0;
      tMax[i] = kInfinity;
      tDelta[i] = kInfinity;
    }
  }
  for (int guard = 0; guard < kMaxRayCells; ++guard) {
    const uint32_t hash = CellHash(c.x, c.y, c.z);
    const uint32_t bucket = hash & grid_.mask, moverBucket = hash & moverGrid_.mask;
    MergeByIndex(grid_.items.data() + grid_.offsets[bucket],
                 grid_.items.data() + grid_.offsets[bucket + 1],
                 moverGrid_.items.data() + moverGrid_.offsets[moverBucket],
                 moverGrid_.items.data() + moverGrid_.offsets[moverBucket + 1], test);
    const int axis = tMax.x < tMax.y ? (tMax.x < tMax.z ? 0 : 2) : (tMax.y < tMax.z ? 1 : 2);
    const float exitT = tMax[axis];
    // A hit past the cell's exit does not end the walk: a collider listed here may be struck at 9
    // while the cell ends at 7, and one in the next cell at 8.
    if (found && hit.distance <= exitT) break;
    if (exitT > tEnd) break;
    c[axis] += step[axis];
    tMax[axis] += tDelta[axis];
  }
  return found;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
  return CastRay(ray.origin, ray.direction, maxDistance, mask, triggers, nullptr, hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, LayerMask mask, QueryTriggers triggers) {
  return CastRay(origin, direction, maxDistance, mask, triggers, nullptr, hit);
}

}  // namespace eng
