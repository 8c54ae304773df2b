/*
 * Turns the touched pairs of a step into standing contacts and entry or exit events, then delivers
 * those to components. UpdateContacts merges the sorted touches with the sorted contacts_ from
 * before, fills events_ and keeps the colliders' counts; DescribeCollisions adds details from
 * pairs_, which must still be in key order. Dispatch comes afterwards and looks contacts up again
 * between calls, because handlers can remove them.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

void Physics::UpdateContacts() {
  touching_.clear();
  for (const Pair& p : pairs_) {
    if (!p.touched) continue;
    const Tag& a = tags_[static_cast<size_t>(p.a)];
    const Tag& b = tags_[static_cast<size_t>(p.b)];
    touching_.push_back(Contact{a.serial, b.serial, a.collider, b.collider,
                                p.kind == PairKind::Trigger, false, false, !p.touchingEnd});
  }
  // The merge below needs both lists in the same order. With serial pairs (1,4) and (2,5) in
  // contacts_ and (2,5) and (3,6) in touching_, the first is old only, the second is in both and
  // the third is new.
  std::sort(touching_.begin(), touching_.end());
  // Nothing moved and nothing touched: every contact stands as it was.
  events_.clear();
  if (movers_.empty() && touching_.empty()) return;

  // Old contacts of pairs that did not move stand; moved ones end unless touched again.
  merged_.clear();
  // Reading boxes_ through index_ works because Unregister drops a collider's contacts as it
  // leaves, so no contact names a row that is gone.
  auto moved = [&](const Contact& k) {
    return boxes_[static_cast<size_t>(k.a->index_)].mover ||
           boxes_[static_cast<size_t>(k.b->index_)].mover;
  };
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < touching_.size()) {
    if (j == touching_.size() || (i < contacts_.size() && contacts_[i] < touching_[j])) {
      const Contact& old = contacts_[i++];
      if (!moved(old)) {
        merged_.push_back(old);
      } else {
        EndContact(old);
        Count(old, -1);
      }
    } else if (i == contacts_.size() || touching_[j] < contacts_[i]) {
      const Contact& now = touching_[j++];
      // A touch that is over by the end of the step gets an event but no standing contact, so it
      // is not counted.
      if (!now.passed) {
        merged_.push_back(now);
        Count(now, 1);
      }
      EventKind kind = EventKind::CollisionEntry;
      if (now.trigger) kind = now.passed ? EventKind::TriggerPass : EventKind::TriggerEntry;
      events_.push_back(Event{kind, now.lo, now.hi, now.a, now.b, {}, {}});
    } else {
      const Contact& old = contacts_[i++];
      const Contact& now = touching_[j++];
      // The old contact is kept, not the new touch: it carries announcedA and announcedB, without
      // which no exit would follow later.
      if (!now.passed) {
        merged_.push_back(old);
      } else {
        EndContact(old);
        Count(old, -1);
      }
    }
  }
  contacts_.swap(merged_);
  DescribeCollisions();
}

// Unregister skips its scan of contacts_ when a collider's count is zero, so the count must follow
// each contact added or dropped.
void Physics::Count(const Contact& k, int change) {
  k.a->contactCount_ += change;
  k.b->contactCount_ += change;
}

// Only triggers with a side already marked as announced queue an exit; collision contacts end
// silently.
void Physics::EndContact(const Contact& old) {
  if (!old.trigger || !(old.announcedA || old.announcedB)) return;
  Event ev{EventKind::TriggerExit, old.lo, old.hi, old.a, old.b, {}, {}};
  ev.toA.collider = old.announcedA ? old.b : nullptr;  // marks which sides hear it
  ev.toB.collider = old.announcedB ? old.a : nullptr;
  events_.push_back(ev);
}

void Physics::DescribeCollisions() {
  // Collision details for the entries, from the pair's first touch.
  for (Event& ev : events_) {
    if (ev.kind != EventKind::CollisionEntry) continue;
    Pair key;
    key.a = ev.a->index_;
    key.b = ev.b->index_;
    // FindPairs leaves pairs_ sorted by a, then b, with the lower serial in a. Events keep that
    // order, so the swapped pair need not be tried.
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

void Physics::Dispatch() {
  // Callbacks may switch colliders off, which ends their contacts at once; an entry whose
  // contact has ended meanwhile is not delivered, so no side hears an entry after its exit.
  auto live = [&](const Event& ev) -> Contact* {
    // The search goes by serial, and Register gives out a new one each time: a collider switched
    // off and on again by a handler does not pass for its old contact.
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
      // If A's handler switches B off, B hears neither call, while A still gets the exit for the
      // entry it heard.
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
    // Set before the call, so that if the handler switches a collider off, Unregister sees the
    // flag and sends this side its trigger exit. The lookup is repeated afterwards because k may
    // no longer point at this contact.
    k->announcedA = true;
    Deliver(*ev.a, ev.kind, *ev.b, &ev.toA);
    k = live(ev);
    if (!k) continue;
    k->announcedB = true;
    Deliver(*ev.b, ev.kind, *ev.a, &ev.toB);
  }
  events_.clear();
}

// A body on another object hears its colliders' events too. info must be set for CollisionEntry;
// the trigger kinds do not read it.
void Physics::Deliver(Collider& self, EventKind kind, Collider& other, const Collision* info) {
  SceneObject* targets[2] = {&self.object(), nullptr};
  if (Rigidbody* b = self.attachedRigidbody(); b && &b->object() != targets[0]) {
    targets[1] = &b->object();
  }
  World& world = self.world();
  for (SceneObject* o : targets) {
    if (!o || o->destroyed() || !o->activeInHierarchy()) continue;
    // The size is read anew on each pass, since a handler may change the list of components.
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
        // Dispatch splits a pass into an entry and an exit, so this kind is not delivered as such.
        case EventKind::TriggerPass:
          break;
        case EventKind::CollisionEntry:
          world.Guard(c, "collision entry", [&] { c.OnCollisionEntry(*info); });
          break;
      }
    }
  }
}

}  // namespace eng
