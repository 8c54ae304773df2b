#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Checked.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace eng {
namespace {

using physics_detail::Dynamic;

constexpr float kSlop = 0.005f;        // resting contacts sink this far without correction
constexpr float kFriction = 0.4f;      // one value for every pair keeps stacks calm
constexpr float kSweepMargin = 0.05f;  // room for pushes beyond the predicted motion
constexpr int kMaxSubSteps = 16;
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
  movers_.reserve(256);
  pairs_.reserve(1024);
  contacts_.reserve(256);
  touching_.reserve(256);
  merged_.reserve(256);
  events_.reserve(128);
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

Rigidbody* Physics::FindBody(const Collider& c) const {
  for (const SceneObject* o = &c.object(); o; o = o->parent()) {
    for (const auto& comp : o->components()) {
      auto* b = dynamic_cast<Rigidbody*>(comp.get());
      if (b && b->physics_ == this) return b;
    }
  }
  return nullptr;
}

void Physics::RefreshAttachments(const Rigidbody* changed) {
  const Transform& root = changed->transform();
  for (Entry& e : entries_) {
    const Transform& t = e.collider->transform();
    if (e.body == changed || &t == &root || t.IsChildOf(root)) {
      e.body = e.collider->body_ = FindBody(*e.collider);
    }
  }
  for (Wheel& w : wheels_) {
    const Transform& t = w.wheel->transform();
    if (w.body == changed || &t == &root || t.IsChildOf(root)) {
      w.body = w.wheel->body_ = FindBody(*w.wheel);
    }
  }
}

void Physics::Register(Collider& c) {
  if (c.physics_) return;
  c.physics_ = this;
  if (auto* wheel = dynamic_cast<WheelCollider*>(&c)) {
    c.index_ = static_cast<int>(wheels_.size());
    c.body_ = FindBody(c);
    wheels_.push_back(Wheel{wheel, c.body_});
    return;
  }
  c.index_ = static_cast<int>(entries_.size());
  Entry e;
  e.collider = &c;
  e.serial = nextSerial_++;
  e.body = c.body_ = FindBody(c);
  e.shape = e.stepShape = c.ComputeShape();
  e.aabb = e.swept = e.shape.Bounds();
  e.prevCenter = e.shape.center;
  entries_.push_back(e);
  ++freshCount_;
  gridDirty_ = true;
}

void Physics::Unregister(Collider& c) {
  if (c.physics_ != this) return;
  const int index = c.index_;
  c.physics_ = nullptr;
  c.index_ = -1;
  c.body_ = nullptr;
  if (dynamic_cast<WheelCollider*>(&c)) {
    wheels_[static_cast<size_t>(index)] = wheels_.back();
    wheels_[static_cast<size_t>(index)].wheel->index_ = index;
    wheels_.pop_back();
    return;
  }
  const uint64_t serial = entries_[static_cast<size_t>(index)].serial;
  if (entries_[static_cast<size_t>(index)].fresh) --freshCount_;
  entries_[static_cast<size_t>(index)] = entries_.back();
  entries_[static_cast<size_t>(index)].collider->index_ = index;
  entries_.pop_back();
  gridDirty_ = true;

  // End its contacts; each side that heard a trigger's entry hears its exit.
  std::vector<Contact> ended;
  for (const Contact& k : contacts_) {
    if ((k.lo == serial || k.hi == serial) && k.trigger) ended.push_back(k);
  }
  std::erase_if(contacts_, [&](const Contact& k) { return k.lo == serial || k.hi == serial; });
  for (const Contact& k : ended) {
    if (k.announcedA) Deliver(*k.a, EventKind::TriggerExit, *k.b, nullptr);
    if (k.announcedB) Deliver(*k.b, EventKind::TriggerExit, *k.a, nullptr);
  }
}

void Physics::Register(Rigidbody& b) {
  if (b.physics_) return;
  b.physics_ = this;
  b.index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&b);
  RefreshAttachments(&b);
}

void Physics::Unregister(Rigidbody& b) {
  if (b.physics_ != this) return;
  const size_t index = static_cast<size_t>(b.index_);
  bodies_[index] = bodies_.back();
  bodies_[index]->index_ = static_cast<int>(index);
  bodies_.pop_back();
  b.physics_ = nullptr;
  b.index_ = -1;
  RefreshAttachments(&b);
}

void Physics::PhysicsStep(World& world, float dt) {
  if (!synced_) SyncExisting(world);
  if (dt <= 0.0f) return;
  ComputeShapes();
  PrepareBodies(dt);
  CountWheels();
  if (gridDirty_) RebuildGrid();
  FindPairs();
  const int steps = SubStepsNeeded();
  lastSubSteps_ = steps;
  const float h = dt / static_cast<float>(steps);
  for (int k = 1; k <= steps; ++k) {
    ApplyWheels(h);
    for (Rigidbody* b : bodies_) {
      if (Dynamic(b) && b->constraints != RigidbodyConstraints::FreezeAll) Integrate(*b, h);
    }
    PlaceShapes(k, steps);
    // A second pass settles bodies that the first pass pushed into a neighbour.
    for (int pass = 0; pass < 2; ++pass)
      ResolvePairs(pass, k == steps);
  }
  FinishStep();
  UpdateContacts();
  Dispatch();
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

void Physics::ComputeShapes() {
  movers_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    e.shape = e.collider->ComputeShape();
    e.aabb = e.shape.Bounds();
    e.dynamic = Dynamic(e.body) && e.body->movable();
    e.prevCenter = e.fresh ? e.shape.center : e.stepShape.center;
    e.endCenter = e.shape.center;
    e.mover = e.fresh || e.dynamic || !(e.shape == e.stepShape);
    e.kinematicVelocity = glm::vec3(0.0f);
    e.motion = 0.0f;
    if (e.mover) movers_.push_back(static_cast<int>(i));
  }
}

void Physics::PrepareBodies(float dt) {
  for (Rigidbody* b : bodies_) {
    b->position_ = b->startPosition_ = b->transform().position();
    b->rotation_ = b->transform().rotation();
  }
  // Box-like inertia from the body's volumes; enough for wheel forces to tip it plausibly.
  for (Rigidbody* b : bodies_)
    b->inertia_ = 0.0f;
  const float g = glm::length(gravity);
  for (Entry& e : entries_) {
    if (e.dynamic) {
      Rigidbody& b = *e.body;
      const glm::quat inv = glm::inverse(b.rotation_);
      e.relCenter = inv * (e.shape.center - b.position_);
      e.relAxes = glm::mat3_cast(inv) * e.shape.axes;
      const glm::vec3 accel = (b.useGravity ? g : 0.0f) + glm::abs(b.pendingAcceleration_);
      e.motion = glm::length(b.velocity) * dt + glm::length(accel) * dt * dt;
      e.swept = e.aabb.Expanded(e.motion + kSweepMargin);
      const glm::vec3 size = e.aabb.max - e.aabb.min + glm::length(e.relCenter) * 2.0f;
      b.inertia_ = std::max(b.inertia_, b.mass * glm::dot(size, size) / kBoxInertiaDivisor);
    } else if (e.mover) {
      const Aabb before = e.aabb.Union(Aabb{e.aabb.min + (e.prevCenter - e.shape.center),
                                            e.aabb.max + (e.prevCenter - e.shape.center)});
      e.swept = before;
      e.motion = glm::length(e.shape.center - e.prevCenter);
      e.kinematicVelocity = (e.shape.center - e.prevCenter) / dt;
    } else {
      e.swept = e.aabb;
    }
  }
  for (Rigidbody* b : bodies_) {
    if (b->inertia_ <= 0.0f) b->inertia_ = std::max(b->mass, kMinInertiaMass) * kUnitSphereInertia;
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
    const Entry& a = entries_[static_cast<size_t>(p.a)];
    const Entry& b = entries_[static_cast<size_t>(p.b)];
    const float motion = a.motion + b.motion;
    const float size = 0.5f * (a.shape.MinExtent() + b.shape.MinExtent());
    if (motion <= size) continue;
    const float need = size > 1e-4f ? std::ceil(motion / size) : kMaxSubSteps;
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
  if (vt > 1e-6f) impulse -= tangent / vt * std::min(vt / w, kFriction * j);
  if (ba) ba->velocity -= impulse * wa * PositionMask(*ba);
  if (bb) bb->velocity += impulse * wb * PositionMask(*bb);
}

void Physics::FinishStep() {
  for (Rigidbody* b : bodies_) {
    b->pendingAcceleration_ = glm::vec3(0.0f);
    b->pendingTorque_ = glm::vec3(0.0f);
    if (!Dynamic(b)) continue;
    if (b->position_ != b->startPosition_ || b->rotation_ != b->transform().rotation()) {
      b->transform().SetPositionAndRotation(b->position_, b->rotation_);
    }
  }
  for (Entry& e : entries_) {
    if (e.dynamic) {
      e.shape = e.collider->ComputeShape();
    } else if (e.mover) {
      e.shape.center = e.endCenter;
    }
    e.aabb = e.shape.Bounds();
    e.stepShape = e.shape;
    e.fresh = false;
  }
  freshCount_ = 0;
  RebuildGrid();
}

}  // namespace eng
