#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Checked.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace eng {
namespace {

using physics_detail::Dynamic;
using physics_detail::kPrefetchAhead;
using physics_detail::kSweepMargin;
using physics_detail::Prefetch;

constexpr float kSlop = 0.005f;    // resting contacts sink this far without correction
constexpr float kFriction = 0.4f;  // one value for every pair keeps stacks calm
constexpr int kMaxSubSteps = 16;
constexpr float kMinSubStepSize = 1e-4f;  // thinner shapes take the most sub-steps
constexpr float kMinSlideSpeed = 1e-6f;   // below it a contact has no sliding direction
// A box's moment of inertia averaged over its three axes is m (x² + y² + z²) / 18.
constexpr float kBoxInertiaDivisor = 18.0f;
// A body with no volume turns like a solid unit sphere: 2/5 m r².
constexpr float kUnitSphereInertia = 0.4f;
constexpr float kMinInertiaMass = 1e-3f;

glm::vec3 PositionMask(const Rigidbody& b) {
  return {HasConstraint(b.constraints, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          HasConstraint(b.constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          HasConstraint(b.constraints, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

glm::vec3 RotationMask(const Rigidbody& b) {
  return {HasConstraint(b.constraints, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
          HasConstraint(b.constraints, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
          HasConstraint(b.constraints, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

float InverseMass(const Rigidbody* b) {
  return (b && b->movable()) ? 1.0f / b->mass : 0.0f;
}

}  // namespace

Physics::Physics() {
  entries_.reserve(1024);
  bodies_.reserve(256);
  active_.reserve(256);
  movers_.reserve(256);
  sweep_.reserve(256);
  unsorted_.reserve(256);
  sweepKeys_.reserve(256);
  pairKeys_.reserve(1024);
  sortScratch_.reserve(1024);
  grid_.cell = moverGrid_.cell = physics_detail::kGridCell;
  pairs_.reserve(1024);
  contacts_.reserve(256);
  touching_.reserve(256);
  merged_.reserve(256);
  events_.reserve(128);
  vacated_.reserve(64);
}

// The world frees its objects before its systems and runs no hooks then, so no collider
// reaches us after this.
Physics::~Physics() = default;

Physics& Physics::Of(World& world) {
  Physics* p = world.GetSystem<Physics>();
  if (!p) throw MissingReference("missing reference: Physics");
  return *p;
}

void Physics::SyncExisting(World& world) {
  synced_ = true;
  for (Rigidbody* b : world.FindObjectsOfType<Rigidbody>()) {
    if (b->isActiveAndEnabled() && !b->physics_) Register(*b);
  }
  for (Collider* c : world.FindObjectsOfType<Collider>()) {
    if (c->isActiveAndEnabled() && !c->physics_) Register(*c);
  }
}

void Physics::PhysicsStep(World& world, float dt) {
  if (!synced_) SyncExisting(world);
  if (dt <= 0.0f) return;
  CountWheels();
  PrepareStep(dt);
  // Each round wakes what the last one woke reaches: a stack wakes layer by layer. What moved
  // stays a mover in the next round, though its key now holds: its pairs, contacts, speed and
  // motion are those of its whole move, and the step's end clears them.
  while (WakeTouched()) {
    for (int m : movers_)
      entries_[static_cast<size_t>(m)].movedEarlier = true;
    PrepareStep(dt);
  }
  vacated_.clear();
  vacatedOverflow_ = false;
  const int steps = SubStepsNeeded();
  lastSubSteps_ = steps;
  const float h = dt / static_cast<float>(steps);
  for (int k = 1; k <= steps; ++k) {
    ApplyWheels(h);
    for (Rigidbody* b : active_) {
      if (b->constraints != RigidbodyConstraints::FreezeAll) Integrate(*b, h);
    }
    PlaceShapes(k, steps);
    // A second pass settles bodies that the first pass pushed into a neighbour.
    for (int pass = 0; pass < 2; ++pass)
      ResolvePairs(pass, k == steps);
  }
  FinishStep(dt);
  UpdateContacts();
  Dispatch();
}

void Physics::PrepareStep(float dt) {
  CollectBodies();
  ComputeShapes(dt);
  PrepareBodies();
  UpdateGrids();
  FindPairs();
}

void Physics::UpdateGrids() {
  if (gridDirty_) {
    RebuildGrid();
  } else if (anySettling_) {
    SettleStoppedMovers();
  }
}

void Physics::ResolvePairs(int pass, bool lastSubStep) {
  for (Pair& p : pairs_) {
    if (pass == 1 && p.kind != PairKind::Collision) continue;
    Penetration pen;
    if (!Overlap(entries_[static_cast<size_t>(p.a)].shape, entries_[static_cast<size_t>(p.b)].shape,
                 pen)) {
      continue;
    }
    if (lastSubStep) p.touchingEnd = true;
    if (!p.touched) {
      p.touched = true;
      p.first = pen;
      const Entry& ea = entries_[static_cast<size_t>(p.a)];
      const Entry& eb = entries_[static_cast<size_t>(p.b)];
      const glm::vec3 va = ea.dynamic ? ea.body->velocity : ea.kinematicVelocity;
      const glm::vec3 vb = eb.dynamic ? eb.body->velocity : eb.kinematicVelocity;
      p.relativeVelocity = vb - va;
    }
    if (p.kind == PairKind::Collision) Resolve(p, pen);
  }
}

void Physics::Capture(Entry& e, bool chain) {
  const Collider& c = *e.collider;
  ShapeKey& key = e.stepKey;
  key.center = c.center;
  key.extent = c.extent();
  key.trigger = c.isTrigger;
  key.transform = &c.transform();
  // Read now, so any later move here or above counts.
  c.transform().localToWorld();
  key.moves = c.transform().moves();
  key.depth = 0;
  int i = 0;
  for (const Transform* t = &c.transform(); t; t = t->parent(), ++i) {
    if (i == ShapeKey::kDepth) {
      key.depth = 0;
      break;
    }
    key.depth = static_cast<uint8_t>(i + 1);
  }
  key.chained = false;
  if (chain) CaptureChain(e);
}

void Physics::CaptureChain(Entry& e) {
  ShapeKey& key = e.stepKey;
  if (key.depth == 0) return;
  const Transform* t = key.transform;
  for (int i = 0; i < key.depth; ++i, t = t->parent()) {
    e.stepChain.nodes[i] =
        ShapeKey::Node{t, t->localPosition(), t->localRotation(), t->localScale()};
  }
  key.chained = true;
}

void Physics::KeepChains(const Rigidbody& b) {
  for (const Collider* c : b.attached_) {
    if (c->wheel_) continue;
    Entry& e = entries_[static_cast<size_t>(c->index_)];
    ShapeKey& key = e.stepKey;
    if (key.chained || key.depth == 0) continue;
    // Unmoved since the key was taken, its placements now are the ones the key stands for.
    key.transform->localToWorld();
    if (key.transform->moves() == key.moves) CaptureChain(e);
  }
}

bool Physics::ShapeKey::SameVolume(const Collider& c) const {
  if (c.center != center || c.isTrigger != trigger) return false;
  switch (volume) {
    case Volume::Box:
      return static_cast<const BoxCollider&>(c).size == extent;
    case Volume::Sphere:
      return glm::vec3(static_cast<const SphereCollider&>(c).radius) == extent;
    case Volume::Other:
      break;
  }
  return c.extent() == extent;
}

bool Physics::KeyHolds(Entry& e) {
  ShapeKey& key = e.stepKey;
  if (key.depth == 0 || !key.SameVolume(*e.collider)) return false;
  if (key.transform->moves() == key.moves) return true;
  if (!key.chained) return false;
  // Up the live chain: an ancestor of the capture may be gone, so the key's are only compared.
  const Transform* t = key.transform;
  for (int i = 0; i < key.depth; ++i) {
    const ShapeKey::Node& n = e.stepChain.nodes[i];
    if (t != n.transform || t->localPosition() != n.position || t->localRotation() != n.rotation ||
        t->localScale() != n.scale) {
      return false;
    }
    t = t->parent();
  }
  if (t != nullptr) return false;
  // Moved back to where it was, or set to the same values.
  key.transform->localToWorld();
  key.moves = key.transform->moves();
  return true;
}

void Physics::ComputeShapes(float dt) {
  movers_.clear();
  unsorted_.clear();
  anySettling_ = false;
  const float gravityLength = glm::length(gravity);
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Rows twice as far ahead, then what the rows fetched last time point to.
    if (i + 2 * kPrefetchAhead < entries_.size()) Prefetch(&entries_[i + 2 * kPrefetchAhead]);
    if (i + kPrefetchAhead < entries_.size()) {
      const Entry& next = entries_[i + kPrefetchAhead];
      // Its trigger flag, centre and size share the collider's second line.
      Prefetch(&next.collider->center);
      Prefetch(&next.stepKey.transform->moves());
    }
    Entry& e = entries_[i];
    Box& box = boxes_[i];
    e.dynamic = e.bodyIndex >= 0 && bodyMoves_[static_cast<size_t>(e.bodyIndex)];
    // A collider whose transforms and size are as they were keeps the volume, bounds and rest
    // the last step left it: most never move. A moving body's keeps the volume only: the step
    // moves it on from there.
    const bool unmoved = !e.fresh && KeyHolds(e);
    if (unmoved && !e.dynamic && !e.movedEarlier) {
      box.mover = false;
      box.trigger = e.stepKey.trigger;
      if (!e.settled) anySettling_ = true;
      continue;
    }
    e.movedEarlier = false;
    // A sleeper moved or resized from outside wakes; the next round takes it as a mover.
    if (!e.fresh && e.body && e.body->sleeping_) {
      e.body->WakeUp();
      shapesWoke_ = true;
      // Its colliders further on move with it in this round.
      bodyMoves_[static_cast<size_t>(e.bodyIndex)] = MovesColliders(*e.body);
    }
    box.trigger = e.collider->isTrigger;
    const bool retyped = box.trigger != e.stepKey.trigger;
    if (!unmoved) {
      e.shape = e.collider->ComputeShape();
      box.aabb = e.shape.Bounds();
    }
    if (!e.dynamic) {
      Capture(e, true);
      e.prevCenter = e.fresh ? e.shape.center : e.stepShape.center;
      e.endCenter = e.shape.center;
    }
    box.mover = e.fresh || e.dynamic || retyped || !(e.shape == e.stepShape);
    if (box.mover) {
      // Its place in the grid at rest is now stale.
      e.settled = false;
      movers_.push_back(static_cast<int>(i));
      PrepareMover(static_cast<int>(i), gravityLength, dt);
    } else if (!e.settled) {
      anySettling_ = true;
    }
  }
}

bool Physics::MovesColliders(const Rigidbody& b) {
  return Dynamic(&b) && b.movable() && !b.sleeping_;
}

void Physics::CollectBodies() {
  // One pass over every body: wake the disturbed sleepers, take the bodies the step moves, and
  // drop forces left on the others, which the step does not read (it clears the movers' own
  // at its end).
  active_.clear();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    if (i + kPrefetchAhead < bodies_.size()) Prefetch(&bodies_[i + kPrefetchAhead]->sleeping_);
    Rigidbody* b = bodies_[i];
    if (b->sleeping_ && Disturbed(*b)) b->WakeUp();
    bodyMoves_[i] = MovesColliders(*b);
    // Locked bodies without wheels keep still: the step neither reads nor moves them.
    if (Dynamic(b) && !b->sleeping_ &&
        (b->constraints != RigidbodyConstraints::FreezeAll || b->wheelCount_ > 0)) {
      active_.push_back(b);
      b->position_ = b->startPosition_ = b->transform().position();
      b->rotation_ = b->transform().rotation();
      b->inertia_ = 0.0f;  // its movers' volumes raise it
    } else if (b->pendingAcceleration_ != glm::vec3(0.0f) || b->pendingTorque_ != glm::vec3(0.0f)) {
      b->pendingAcceleration_ = b->pendingTorque_ = glm::vec3(0.0f);
    }
  }
}

void Physics::PrepareMover(int index, float gravityLength, float dt) {
  Entry& e = entries_[static_cast<size_t>(index)];
  Tag& tag = tags_[static_cast<size_t>(index)];
  const Aabb& aabb = boxes_[static_cast<size_t>(index)].aabb;
  tag.minExtent = e.shape.MinExtent();
  Aabb swept;
  if (e.dynamic) {
    Rigidbody& b = *e.body;
    const glm::quat inv = glm::inverse(b.rotation_);
    e.relCenter = inv * (e.shape.center - b.position_);
    e.relAxes = glm::mat3_cast(inv) * e.shape.axes;
    const glm::vec3 accel =
        (b.useGravity ? gravityLength : 0.0f) + glm::abs(b.pendingAcceleration_);
    tag.motion = glm::length(b.velocity) * dt + glm::length(accel) * dt * dt;
    swept = aabb.Expanded(tag.motion + kSweepMargin);
    // Box-like inertia from the body's volumes; enough for wheel forces to tip it plausibly.
    const glm::vec3 size = aabb.max - aabb.min + glm::length(e.relCenter) * 2.0f;
    b.inertia_ = std::max(b.inertia_, b.mass * glm::dot(size, size) / kBoxInertiaDivisor);
  } else {
    // Its old volume too: what rested on it must meet it even when it shrank away from it.
    swept = aabb.Union(e.fresh ? Aabb{aabb.min + (e.prevCenter - e.shape.center),
                                      aabb.max + (e.prevCenter - e.shape.center)}
                               : e.stepShape.Bounds());
    tag.motion = glm::length(e.shape.center - e.prevCenter);
    e.kinematicVelocity = (e.shape.center - e.prevCenter) / dt;
  }
  // Sorted and swept as copies: thousands of movers' rows would be fetched again and again.
  unsorted_.push_back(SweepItem{index, swept});
}

void Physics::PrepareBodies() {
  // A mass that is not a positive number (0, negative, NaN) turns like the smallest one.
  for (Rigidbody* b : active_) {
    if (b->inertia_ > 0.0f && std::isfinite(b->inertia_)) continue;
    const float mass = b->mass > 0.0f && std::isfinite(b->mass) ? b->mass : kMinInertiaMass;
    b->inertia_ = std::max(mass, kMinInertiaMass) * kUnitSphereInertia;
  }
  for (Wheel& w : wheels_) {
    if (!Dynamic(w.body)) continue;
    const glm::quat inv = glm::inverse(w.body->rotation_);
    w.relHub = inv * (w.wheel->transform().TransformPoint(w.wheel->center) - w.body->position_);
    w.relRotation = inv * w.wheel->transform().rotation();
  }
}

int Physics::SubStepsNeeded() const {
  int steps = 1;
  for (const Pair& p : pairs_) {
    const Tag& a = tags_[static_cast<size_t>(p.a)];
    const Tag& b = tags_[static_cast<size_t>(p.b)];
    const float motion = a.motion + b.motion;
    const float size = 0.5f * (a.minExtent + b.minExtent);
    if (motion <= size) continue;
    const float need = size > kMinSubStepSize ? std::ceil(motion / size) : kMaxSubSteps;
    steps = std::max(steps, static_cast<int>(std::min<float>(need, kMaxSubSteps)));
  }
  return steps;
}

void Physics::Integrate(Rigidbody& b, float h) const {
  const glm::vec3 posMask = PositionMask(b);
  const glm::vec3 rotMask = RotationMask(b);
  const glm::vec3 accel = (b.useGravity ? gravity : glm::vec3(0.0f)) + b.pendingAcceleration_;
  b.velocity = (b.velocity + accel * h) * (1.0f / (1.0f + b.drag * h)) * posMask;
  b.position_ += b.velocity * h;
  b.angularVelocity = (b.angularVelocity + b.pendingTorque_ / b.inertia_ * h) *
                      (1.0f / (1.0f + b.angularDrag * h)) * rotMask;
  const glm::vec3& w = b.angularVelocity;
  if (w != glm::vec3(0.0f)) {
    const glm::quat spin(0.0f, w.x, w.y, w.z);
    b.rotation_ = glm::normalize(b.rotation_ + (spin * b.rotation_) * (0.5f * h));
  }
}

void Physics::PlaceShapes(int step, int steps) {
  const float f = static_cast<float>(step) / static_cast<float>(steps);
  for (int m : movers_) {
    Entry& e = entries_[static_cast<size_t>(m)];
    if (e.dynamic) {
      const Rigidbody& b = *e.body;
      e.shape.center = b.position_ + b.rotation_ * e.relCenter;
      e.shape.axes = glm::mat3_cast(b.rotation_) * e.relAxes;
    } else if (steps > 1) {
      // Kinematic movers slide through the step so fast ones still meet what they pass.
      e.shape.center = e.prevCenter + (e.endCenter - e.prevCenter) * f;
    }
  }
}

void Physics::MoveBody(Rigidbody& b, int entry, const glm::vec3& delta) {
  const glm::vec3 d = delta * PositionMask(b);
  b.position_ += d;
  entries_[static_cast<size_t>(entry)].shape.center += d;
}

void Physics::Resolve(Pair& p, const Penetration& pen) {
  Entry& ea = entries_[static_cast<size_t>(p.a)];
  Entry& eb = entries_[static_cast<size_t>(p.b)];
  Rigidbody* ba = ea.dynamic ? ea.body : nullptr;
  Rigidbody* bb = eb.dynamic ? eb.body : nullptr;
  const float wa = InverseMass(ba), wb = InverseMass(bb);
  const float w = wa + wb;
  if (w <= 0.0f) return;
  const glm::vec3& n = pen.normal;  // from a toward b
  const float push = std::max(pen.depth - kSlop, 0.0f) / w;
  if (push > 0.0f) {
    if (ba) MoveBody(*ba, p.a, -n * (push * wa));
    if (bb) MoveBody(*bb, p.b, n * (push * wb));
  }
  const glm::vec3 va = ba ? ba->velocity : ea.kinematicVelocity;
  const glm::vec3 vb = bb ? bb->velocity : eb.kinematicVelocity;
  const glm::vec3 rel = vb - va;
  const float vn = glm::dot(rel, n);
  if (vn >= 0.0f) return;
  const float j = -vn / w;
  glm::vec3 impulse = n * j;
  const glm::vec3 tangent = rel - n * vn;
  const float vt = glm::length(tangent);
  if (vt > kMinSlideSpeed) impulse -= tangent / vt * std::min(vt / w, kFriction * j);
  if (ba) ba->velocity -= impulse * wa * PositionMask(*ba);
  if (bb) bb->velocity += impulse * wb * PositionMask(*bb);
}

void Physics::FinishStep(float dt) {
  for (Rigidbody* b : active_) {
    b->pendingAcceleration_ = glm::vec3(0.0f);
    b->pendingTorque_ = glm::vec3(0.0f);
    if (b->position_ != b->startPosition_ || b->rotation_ != b->transform().rotation()) {
      b->transform().SetPositionAndRotation(b->position_, b->rotation_);
    }
    UpdateSleep(*b, dt);
  }
  // Colliders at rest end the step as they began it.
  for (int m : movers_) {
    Entry& e = entries_[static_cast<size_t>(m)];
    Tag& tag = tags_[static_cast<size_t>(m)];
    if (e.dynamic) {
      e.shape = e.collider->ComputeShape();
      Capture(e, e.body->sleeping_);
    } else {
      e.shape.center = e.endCenter;
    }
    boxes_[static_cast<size_t>(m)].aabb = e.shape.Bounds();
    e.stepShape = e.shape;
    e.kinematicVelocity = glm::vec3(0.0f);  // at rest until it moves again
    tag.motion = 0.0f;
    e.fresh = false;
    e.settled = false;
  }
  freshCount_ = 0;
  if (gridDirty_) {
    RebuildGrid();
  } else {
    BuildGrid(moverGrid_, GridContent::Movers);
  }
}

}  // namespace eng
