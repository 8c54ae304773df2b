/*
 * Adds and removes colliders and bodies, and ties colliders to the nearest registered body on
 * their own object or its parents. Colliders have parallel rows in entries_, boxes_ and tags_,
 * wheels a row in wheels_. A row is removed by moving the last one into its place, so an index_
 * can change at any removal while a serial stays. Attach writes the link into those rows, so they
 * must exist when it runs.
 */
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

// The search starts at the collider's own object, so a body there wins over one on a parent.
Rigidbody* Physics::FindBody(const Collider& c) const {
  for (const SceneObject* o = &c.object(); o; o = o->parent()) {
    if (Rigidbody* b = RegisteredBodyOn(*o)) return b;
  }
  return nullptr;
}

// Bodies that are switched off or belong to another Physics are passed over, which lets FindBody
// go on to one further up. Of two on one object, the first component wins.
Rigidbody* Physics::RegisteredBodyOn(const SceneObject& o) const {
  for (const auto& comp : o.components()) {
    auto* b = dynamic_cast<Rigidbody*>(comp.get());
    if (b && b->physics_ == this) return b;
  }
  return nullptr;
}

void Physics::Attach(Collider& c, Rigidbody* body) {
  ++attachmentWork_;
  if (c.body_ == body) return;
  // A body whose colliders change wakes: it may no longer rest where it slept.
  if (body) body->WakeUp();
  if (Rigidbody* old = c.body_) {
    old->WakeUp();
    auto& list = old->attached_;
    auto it = std::find(list.begin(), list.end(), &c);
    // The last collider takes the freed slot, so attached_ keeps no particular order.
    if (it != list.end()) {
      *it = list.back();
      list.pop_back();
    }
  }
  // Must run before body_ is overwritten, as it counts down on the old body. Once its last wheel
  // is gone, the refusal is lifted.
  if (c.wheel_ && c.body_ && --c.body_->wheelCount_ == 0) c.body_->wheelsRefused_ = false;
  c.body_ = body;
  if (body) body->attached_.push_back(&c);
  if (c.wheel_) {
    if (body) ++body->wheelCount_;
    wheels_[static_cast<size_t>(c.index_)].body = body;
  } else {
    entries_[static_cast<size_t>(c.index_)].body = body;
    tags_[static_cast<size_t>(c.index_)].body = body;
    // This is a copy of body->index_, so Unregister has to renew it when a body changes rows.
    entries_[static_cast<size_t>(c.index_)].bodyIndex = body ? body->index_ : -1;
  }
}

// Register sets the body's physics_ and index_ first: FindBody accepts only registered bodies, and
// Attach copies the index.
void Physics::ClaimColliders(Rigidbody& body) {
  // Colliders under it, up to the next body below, take it as their nearest.
  std::vector<const SceneObject*>& stack = walk_;
  stack.assign(1, &body.object());
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    ++attachmentWork_;
    // Colliders from here down have a nearer body, so the whole branch is left alone.
    if (o != &body.object() && RegisteredBodyOn(*o)) continue;
    for (const auto& comp : o->components()) {
      auto* c = dynamic_cast<Collider*>(comp.get());
      // FindBody decides, not the argument: if another registered body comes earlier on the same
      // object, the colliders stay with that one.
      if (c && c->physics_ == this) Attach(*c, FindBody(*c));
    }
    for (const Transform* t : o->transform().children())
      stack.push_back(&t->object());
  }
}

// The body's physics_ must already be cleared, or FindBody would hand the same body back.
void Physics::ReleaseColliders(Rigidbody& body) {
  // Only the colliders it held change: each finds its nearest body again. Both lists keep their
  // buffers, so a body switched off and on again (a pooled one) allocates nothing.
  std::vector<Collider*> held;
  held.swap(held_);
  held.assign(body.attached_.begin(), body.attached_.end());
  body.attached_.clear();
  body.wheelCount_ = 0;
  body.wheelsRefused_ = false;
  for (Collider* c : held)
    c->body_ = nullptr;
  for (Collider* c : held)
    Attach(*c, FindBody(*c));
  held.clear();
  held_.swap(held);
}

void Physics::Register(Collider& c) {
  if (c.physics_) return;
  c.physics_ = this;
  c.body_ = nullptr;
  c.contactCount_ = 0;
  // Wheels get no box or tag and no place in the grids, so the pair search and raycasts do not
  // meet them.
  if (auto* wheel = dynamic_cast<WheelCollider*>(&c)) {
    c.wheel_ = true;
    c.index_ = static_cast<int>(wheels_.size());
    wheels_.push_back(Wheel{wheel, nullptr});
    Attach(c, FindBody(c));
    return;
  }
  c.wheel_ = false;
  c.index_ = static_cast<int>(entries_.size());
  Entry e;
  e.collider = &c;
  e.stepKey.volume = dynamic_cast<BoxCollider*>(&c)      ? ShapeKey::Volume::Box
                     : dynamic_cast<SphereCollider*>(&c) ? ShapeKey::Volume::Sphere
                                                         : ShapeKey::Volume::Other;
  e.shape = e.stepShape = c.ComputeShape();
  Capture(e, true);
  e.prevCenter = e.shape.center;
  // The three rows go in together at c.index_, and before Attach, which may write to two of them.
  entries_.push_back(e);
  boxes_.push_back(Box{e.shape.Bounds()});
  // A serial does not change when rows move. Contacts are keyed by it, and AddPair puts the lower
  // one first.
  tags_.push_back(Tag{nextSerial_++, &c.object(), nullptr, &c, 0.0f, e.shape.MinExtent()});
  Attach(c, FindBody(c));
  // While this is above zero, a cast checks the fresh colliders' shapes again, so Unregister must
  // lower it when a fresh one leaves.
  ++freshCount_;
  gridDirty_ = true;
}

void Physics::Unregister(Collider& c) {
  if (c.physics_ != this) return;
  // Has to come while index_ is still valid, because Attach reaches the collider's row through it.
  Attach(c, nullptr);
  const int index = c.index_;
  c.physics_ = nullptr;
  c.index_ = -1;
  if (c.wheel_) {
    wheels_[static_cast<size_t>(index)] = wheels_.back();
    wheels_[static_cast<size_t>(index)].wheel->index_ = index;
    wheels_.pop_back();
    return;
  }
  // Read before another row is moved over this one; the contacts below are found by it.
  const uint64_t serial = tags_[static_cast<size_t>(index)].serial;
  // The box left behind is noted only while there is room, so the list does not allocate here.
  // Past that, the flag records that it is incomplete.
  if (vacated_.size() < vacated_.capacity()) {
    vacated_.push_back(boxes_[static_cast<size_t>(index)].aabb);
  } else {
    vacatedOverflow_ = true;
  }
  if (entries_[static_cast<size_t>(index)].fresh) --freshCount_;
  entries_[static_cast<size_t>(index)] = entries_.back();
  // Removing row 1 of four moves row 3 there, so the collider that was at 3 must now say 1. boxes_
  // and tags_ make the same move to stay parallel.
  entries_[static_cast<size_t>(index)].collider->index_ = index;
  entries_.pop_back();
  boxes_[static_cast<size_t>(index)] = boxes_.back();
  boxes_.pop_back();
  tags_[static_cast<size_t>(index)] = tags_.back();
  tags_.pop_back();
  gridDirty_ = true;
  if (c.contactCount_ == 0) return;

  // End its contacts; each side that heard a trigger's entry hears its exit. The pooled list is
  // borrowed: an exit's handler may switch off another collider meanwhile.
  std::vector<Contact> ended;
  ended.swap(ended_);
  // The remaining contacts keep their order, which the merge and the binary search rely on. They
  // are erased before any handler runs, so a nested Unregister cannot end one twice and Dispatch
  // no longer finds it live.
  std::erase_if(contacts_, [&](const Contact& k) {
    if (k.lo != serial && k.hi != serial) return false;
    --k.a->contactCount_;
    --k.b->contactCount_;
    if (k.trigger) ended.push_back(k);
    return true;
  });
  for (const Contact& k : ended) {
    if (k.announcedA) Deliver(*k.a, EventKind::TriggerExit, *k.b, nullptr);
    if (k.announcedB) Deliver(*k.b, EventKind::TriggerExit, *k.a, nullptr);
  }
  ended.clear();
  ended_.swap(ended);
}

void Physics::Register(Rigidbody& b) {
  if (b.physics_) return;
  b.physics_ = this;
  b.index_ = static_cast<int>(bodies_.size());
  b.attached_.clear();
  bodies_.push_back(&b);
  bodyMoves_.push_back(0);
  ClaimColliders(b);
}

void Physics::Unregister(Rigidbody& b) {
  if (b.physics_ != this) return;
  const size_t index = static_cast<size_t>(b.index_);
  bodies_[index] = bodies_.back();
  bodies_[index]->index_ = static_cast<int>(index);
  bodyMoves_[index] = bodyMoves_.back();
  // The body moved into this row has a new index, and its colliders' entries must follow. Wheels
  // hold only the pointer.
  for (const Collider* c : bodies_[index]->attached_) {
    if (!c->wheel_) entries_[static_cast<size_t>(c->index_)].bodyIndex = static_cast<int>(index);
  }
  bodies_.pop_back();
  bodyMoves_.pop_back();
  b.physics_ = nullptr;
  b.index_ = -1;
  b.WakeUp();
  ReleaseColliders(b);
}

}  // namespace eng
