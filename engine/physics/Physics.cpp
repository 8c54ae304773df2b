#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Checked.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace eng {
namespace {

constexpr float kSlop = 0.005f;        // resting contacts sink this far without correction
constexpr float kFriction = 0.4f;      // one value for every pair keeps stacks calm
constexpr float kSweepMargin = 0.05f;  // room for pushes beyond the predicted motion
constexpr int kMaxSubSteps = 16;
constexpr int kMaxCellsPerEntry = 64;  // bigger volumes are checked on their own

uint32_t CellHash(int x, int y, int z) {
  return static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
         static_cast<uint32_t>(z) * 83492791u;
}

bool CellRange(const Aabb& b, float cell, glm::ivec3& lo, glm::ivec3& hi) {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(b.min[i]) || !std::isfinite(b.max[i])) return false;
    const float a = std::floor(b.min[i] / cell), c = std::floor(b.max[i] / cell);
    if (std::fabs(a) > 1e6f || std::fabs(c) > 1e6f) return false;
    lo[i] = static_cast<int>(a);
    hi[i] = static_cast<int>(c);
  }
  const long count = static_cast<long>(hi.x - lo.x + 1) * (hi.y - lo.y + 1) * (hi.z - lo.z + 1);
  return count <= kMaxCellsPerEntry;
}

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

bool Dynamic(const Rigidbody* b) {
  return b && !b->isKinematic;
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

// ---- registration ----

void Physics::SyncExisting(World& world) {
  synced_ = true;
  world_ = &world;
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
  if (!world_) world_ = &c.world();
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
  if (!world_) world_ = &b.world();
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

// ---- the step ----

void Physics::PhysicsStep(World& world, float dt) {
  if (!synced_) SyncExisting(world);
  world_ = &world;
  if (dt <= 0.0f) return;
  ComputeShapes();
  PrepareBodies(dt);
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
    for (int pass = 0; pass < 2; ++pass) {
      for (Pair& p : pairs_) {
        if (pass == 1 && p.kind != PairKind::Collision) continue;
        Penetration pen;
        if (!Overlap(entries_[static_cast<size_t>(p.a)].shape,
                     entries_[static_cast<size_t>(p.b)].shape, pen)) {
          continue;
        }
        if (k == steps) p.touchingEnd = true;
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
  }
  FinishStep();
  UpdateContacts();
  Dispatch(world);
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
      b.inertia_ = std::max(b.inertia_, b.mass * glm::dot(size, size) / 18.0f);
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
    if (b->inertia_ <= 0.0f) b->inertia_ = std::max(b->mass, 1e-3f) * 0.4f;
  }
  for (Wheel& w : wheels_) {
    if (!Dynamic(w.body)) continue;
    const glm::quat inv = glm::inverse(w.body->rotation_);
    w.relHub = inv * (w.wheel->transform().TransformPoint(w.wheel->center) - w.body->position_);
    w.relRotation = inv * w.wheel->transform().rotation();
  }
}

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

void Physics::ApplyWheels(float h) {
  // Reuse the body's pending force slots as this sub-step's wheel forces.
  for (Wheel& w : wheels_) {
    WheelCollider& wc = *w.wheel;
    wc.grounded_ = false;
    if (!Dynamic(w.body)) continue;
    Rigidbody& b = *w.body;
    const glm::vec3 up = b.rotation_ * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 hub = b.position_ + b.rotation_ * w.relHub;
    const float reach = wc.suspensionDistance + wc.radius;
    RaycastHit hit;
    if (!CastRay(hub, -up, reach, kAllLayers, QueryTriggers::Ignore, &b, hit)) {
      wc.compression_ = 0.0f;
      continue;
    }
    int onBody = 0;
    for (const Wheel& o : wheels_)
      onBody += o.body == &b ? 1 : 0;
    const float share = b.mass / static_cast<float>(std::max(onBody, 1));
    const float x = std::clamp(reach - hit.distance, 0.0f, wc.suspensionDistance);
    const float speed = (x - wc.compression_) / h;
    // The cap keeps a stiff spring on a light body from overshooting within one sub-step.
    const float cap = share * (x / (h * h) + 2.0f * glm::length(gravity));
    const float load = std::clamp(wc.spring * x + wc.damper * speed, 0.0f, cap);
    const glm::vec3 n = hit.normal;
    glm::vec3 fwd = b.rotation_ * w.relRotation *
                    (glm::angleAxis(glm::radians(wc.steerAngle), glm::vec3(0, 1, 0)) *
                     glm::vec3(0.0f, 0.0f, 1.0f));
    fwd -= n * glm::dot(fwd, n);
    if (glm::length(fwd) < 1e-4f) continue;
    fwd = glm::normalize(fwd);
    const glm::vec3 side = glm::cross(n, fwd);
    const glm::vec3 lever = hit.point - (b.position_ + b.rotation_ * b.centerOfMass);
    const glm::vec3 vp = b.velocity + glm::cross(b.angularVelocity, lever);
    const float vf = glm::dot(vp, fwd), vs = glm::dot(vp, side);

    const float brake = std::min(std::fabs(wc.brakeTorque) / wc.radius, std::fabs(vf) * share / h);
    const float demand = wc.motorTorque / wc.radius - (vf >= 0.0f ? brake : -brake);
    const float gripF = std::max(load * wc.forwardStiffness, 1e-3f);
    const float over = std::max(std::fabs(demand) - gripF, 0.0f) / gripF;
    const float fx = std::clamp(demand, -gripF, gripF);
    const float gripS = std::max(load * wc.sidewaysStiffness, 1e-3f);
    const float fy = std::clamp(-vs * share / h, -gripS, gripS);

    const glm::vec3 force = n * load + fwd * fx + side * fy;
    b.pendingAcceleration_ += force / b.mass;
    b.pendingTorque_ += glm::cross(lever, force);

    wc.compression_ = x;
    wc.spin_ = std::fmod(wc.spin_ + vf / wc.radius * h, 6.2831853f);
    wc.rpm_ = vf / wc.radius * 60.0f / 6.2831853f;
    wc.grounded_ = true;
    wc.hit_.point = hit.point;
    wc.hit_.normal = n;
    wc.hit_.force = load;
    wc.hit_.collider = hit.collider;
    wc.hit_.forwardSlip = std::copysign(0.35f * std::fabs(fx) / gripF + over, demand);
    wc.hit_.sidewaysSlip = std::clamp(vs / std::max(std::fabs(vf), 1.0f), -10.0f, 10.0f);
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

void Physics::UpdateContacts() {
  touching_.clear();
  for (const Pair& p : pairs_) {
    if (!p.touched) continue;
    const Entry& a = entries_[static_cast<size_t>(p.a)];
    const Entry& b = entries_[static_cast<size_t>(p.b)];
    touching_.push_back(Contact{a.serial, b.serial, a.collider, b.collider,
                                p.kind == PairKind::Trigger, false, false, !p.touchingEnd});
  }
  std::sort(touching_.begin(), touching_.end());

  // Old contacts of pairs that did not move stand; moved ones end unless touched again.
  events_.clear();
  merged_.clear();
  auto moved = [&](const Contact& k) {
    return entries_[static_cast<size_t>(k.a->index_)].mover ||
           entries_[static_cast<size_t>(k.b->index_)].mover;
  };
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < touching_.size()) {
    if (j == touching_.size() || (i < contacts_.size() && contacts_[i] < touching_[j])) {
      const Contact& old = contacts_[i++];
      if (!moved(old)) {
        merged_.push_back(old);
      } else if (old.trigger && (old.announcedA || old.announcedB)) {
        Event ev{EventKind::TriggerExit, old.lo, old.hi, old.a, old.b, {}, {}};
        ev.toA.collider = old.announcedA ? old.b : nullptr;  // marks which sides hear it
        ev.toB.collider = old.announcedB ? old.a : nullptr;
        events_.push_back(ev);
      }
    } else if (i == contacts_.size() || touching_[j] < contacts_[i]) {
      const Contact& now = touching_[j++];
      if (!now.passed) merged_.push_back(now);
      EventKind kind = EventKind::CollisionEntry;
      if (now.trigger) kind = now.passed ? EventKind::TriggerPass : EventKind::TriggerEntry;
      events_.push_back(Event{kind, now.lo, now.hi, now.a, now.b, {}, {}});
    } else {
      const Contact& old = contacts_[i++];
      const Contact& now = touching_[j++];
      if (!now.passed) {
        merged_.push_back(old);
      } else if (old.trigger && (old.announcedA || old.announcedB)) {
        Event ev{EventKind::TriggerExit, old.lo, old.hi, old.a, old.b, {}, {}};
        ev.toA.collider = old.announcedA ? old.b : nullptr;
        ev.toB.collider = old.announcedB ? old.a : nullptr;
        events_.push_back(ev);
      }
    }
  }
  contacts_.swap(merged_);

  // Collision details for the entries, from the pair's first touch.
  for (Event& ev : events_) {
    if (ev.kind != EventKind::CollisionEntry) continue;
    Pair key;
    key.a = ev.a->index_;
    key.b = ev.b->index_;
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& x, const Pair& y) {
      return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
    if (it != pairs_.end() && it->a == key.a && it->b == key.b) {
      const Pair& p = *it;
      ev.toA = Collision{ev.b,          ev.b->attachedRigidbody(), &ev.b->object(),
                         p.first.point, -p.first.normal,           p.relativeVelocity};
      ev.toB = Collision{ev.a,           ev.a->attachedRigidbody(), &ev.a->object(), p.first.point,
                         p.first.normal, -p.relativeVelocity};
    }
  }
}

void Physics::Dispatch(World&) {
  // Callbacks may switch colliders off, which ends their contacts at once; an entry whose
  // contact has ended meanwhile is not delivered, so no side hears an entry after its exit.
  auto live = [&](const Event& ev) -> Contact* {
    Contact key{ev.lo, ev.hi, nullptr, nullptr, false, false, false};
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key);
    return (it == contacts_.end() || it->lo != ev.lo || it->hi != ev.hi) ? nullptr : &*it;
  };
  for (size_t e = 0; e < events_.size(); ++e) {
    const Event ev = events_[e];
    if (ev.kind == EventKind::TriggerExit) {
      if (ev.toA.collider) Deliver(*ev.a, ev.kind, *ev.b, nullptr);
      if (ev.toB.collider) Deliver(*ev.b, ev.kind, *ev.a, nullptr);
      continue;
    }
    if (ev.kind == EventKind::TriggerPass) {
      // Not a standing contact: each call goes ahead while both colliders are still on.
      auto on = [&] { return ev.a->physics_ == this && ev.b->physics_ == this; };
      const bool heardA = on();
      if (heardA) Deliver(*ev.a, EventKind::TriggerEntry, *ev.b, nullptr);
      const bool heardB = on();
      if (heardB) Deliver(*ev.b, EventKind::TriggerEntry, *ev.a, nullptr);
      if (heardA) Deliver(*ev.a, EventKind::TriggerExit, *ev.b, nullptr);
      if (heardB) Deliver(*ev.b, EventKind::TriggerExit, *ev.a, nullptr);
      continue;
    }
    Contact* k = live(ev);
    if (!k) continue;
    k->announcedA = true;
    Deliver(*ev.a, ev.kind, *ev.b, &ev.toA);
    k = live(ev);
    if (!k) continue;
    k->announcedB = true;
    Deliver(*ev.b, ev.kind, *ev.a, &ev.toB);
  }
  events_.clear();
}

void Physics::Deliver(Collider& self, EventKind kind, Collider& other, const Collision* info) {
  SceneObject* targets[2] = {&self.object(), nullptr};
  if (Rigidbody* b = self.attachedRigidbody(); b && &b->object() != targets[0]) {
    targets[1] = &b->object();
  }
  World& world = self.world();
  for (SceneObject* o : targets) {
    if (!o || o->destroyed() || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component& c = *o->components()[i];
      if (c.destroyed() || !c.enabled()) continue;
      switch (kind) {
        case EventKind::TriggerEntry:
          world.Guard(c, "trigger entry", [&] { c.OnTriggerEntry(other); });
          break;
        case EventKind::TriggerExit:
          world.Guard(c, "trigger exit", [&] { c.OnTriggerExit(other); });
          break;
        case EventKind::TriggerPass:
          break;
        case EventKind::CollisionEntry:
          world.Guard(c, "collision entry", [&] { c.OnCollisionEntry(*info); });
          break;
      }
    }
  }
}

// ---- the grid and ray casts ----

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

void Physics::RefreshFresh() {
  // Colliders enabled since the last step are often sized right after they were added.
  for (Entry& e : entries_) {
    if (!e.fresh) continue;
    const WorldShape now = e.collider->ComputeShape();
    if (now == e.shape) continue;
    e.shape = now;
    e.aabb = now.Bounds();
    gridDirty_ = true;
  }
}

void Physics::SyncTransforms() {
  for (Entry& e : entries_) {
    e.shape = e.collider->ComputeShape();
    e.aabb = e.shape.Bounds();
  }
  RebuildGrid();
}

bool Physics::TestEntryRay(int i, const glm::vec3& origin, const glm::vec3& dir,
                           const glm::vec3& invDir, float maxDistance, LayerMask mask,
                           QueryTriggers triggers, const Rigidbody* ignore, RaycastHit& hit) {
  Entry& e = entries_[static_cast<size_t>(i)];
  if (e.stamp == stamp_) return false;
  e.stamp = stamp_;
  const Collider& c = *e.collider;
  if (!MaskHasLayer(mask, c.object().layer())) return false;
  if (c.isTrigger && triggers == QueryTriggers::Ignore) return false;
  if (ignore && e.body == ignore) return false;
  float t0, t1;
  const float limit = std::min(maxDistance, hit.distance);
  if (!RayAabb(e.aabb, origin, invDir, limit, t0, t1)) return false;
  float t;
  glm::vec3 normal;
  if (!RayShape(e.shape, origin, dir, limit, t, normal)) return false;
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
  if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return false;
  if (freshCount_ > 0) RefreshFresh();
  if (gridDirty_) RebuildGrid();
  if (!grid_.any) return false;
  const glm::vec3 dir = direction / len;
  const glm::vec3 invDir = 1.0f / dir;
  ++stamp_;
  bool found = false;
  for (int i : grid_.oversized) {
    found |= TestEntryRay(i, origin, dir, invDir, maxDistance, mask, triggers, ignore, hit);
  }
  // Walk the cells the ray crosses inside the occupied bounds, nearest first.
  float tStart, tEnd;
  if (!RayAabb(grid_.bounds, origin, invDir, maxDistance, tStart, tEnd)) return found;
  const float cell = grid_.cell;
  const glm::vec3 p = origin + dir * tStart;
  glm::ivec3 c{static_cast<int>(std::floor(p.x / cell)), static_cast<int>(std::floor(p.y / cell)),
               static_cast<int>(std::floor(p.z / cell))};
  glm::ivec3 step;
  glm::vec3 tMax, tDelta;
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
      step[i] = 0;
      tMax[i] = kInfinity;
      tDelta[i] = kInfinity;
    }
  }
  for (int guard = 0; guard < 100000; ++guard) {
    const uint32_t bucket = CellHash(c.x, c.y, c.z) & grid_.mask;
    for (uint32_t k = grid_.offsets[bucket]; k < grid_.offsets[bucket + 1]; ++k) {
      found |= TestEntryRay(grid_.items[k], origin, dir, invDir, maxDistance, mask, triggers,
                            ignore, hit);
    }
    const int axis = tMax.x < tMax.y ? (tMax.x < tMax.z ? 0 : 2) : (tMax.y < tMax.z ? 1 : 2);
    const float exitT = tMax[axis];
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
