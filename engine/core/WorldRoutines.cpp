/*
 * Runs step-by-step routines and named delayed calls for components, timed by the world clock and
 * frame counter. A routine advances as soon as it starts, up to its first wait, and a later pass
 * resumes it: one for waits on time or the next frame, another for the end of the frame. Stopping
 * or cancelling only sets a flag, and the passes erase flagged entries outside their loops over
 * them. Entries pair a raw owner pointer with a life token, which the passes test before using the
 * owner.
 */
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  if (owner.destroyed_ || !owner.object_->activeInHierarchy()) {
    Log::Write(std::string(owner.TypeName()) + " on '" + owner.object_->Path() +
               "': a routine cannot start while the object is inactive");
    return {};
  }
  auto state = std::make_unique<RoutineState>();
  state->id = nextRoutineId_++;
  state->owner = &owner;
  state->life = owner.LifeToken();
  state->routine = std::move(routine);
  // The reference survives a step that starts more routines, since a growing routines_ moves the
  // pointers and not the states.
  RoutineState& ref = *state;
  routines_.push_back(std::move(state));
  Advance(ref);
  // The routine may already have finished here; the handle is still returned, and RoutineRunning
  // then answers false.
  return RoutineHandle{ref.id};
}

void World::Advance(RoutineState& r) {
  const auto& steps = r.routine.steps();
  while (!r.finished) {
    if (r.pc >= steps.size()) {
      r.finished = true;
      break;
    }
    Wait w;
    const bool ok = Guard(*r.owner, "routine step", [&] { w = steps[r.pc](); });
    // The step may have stopped its own routine or ended its owner, so this is tested before any
    // new wait is stored.
    if (!ok || r.finished || r.life.expired()) {
      r.finished = true;
      break;
    }
    // With `again` set the position stays put, so the same step is called once more after the
    // wait.
    if (!w.again) ++r.pc;
    switch (w.kind) {
      case Wait::Kind::None:
        // Repeating at once would loop forever inside this call, so a repeat without a wait
        // becomes one try per frame.
        if (w.again) {
          r.waiting = Wait::Kind::NextFrame;
          r.readyFrame = time_.frameCount + 1;
          return;
        }
        continue;
      case Wait::Kind::Done:
        r.finished = true;
        return;
      case Wait::Kind::Seconds:
        r.waiting = Wait::Kind::Seconds;
        r.resumeAt = time_.time + static_cast<double>(w.seconds);
        // Even a zero wait skips to the next frame: at time 2.0 in frame 10, resumeAt is 2.0 but
        // readyFrame is 11.
        r.readyFrame = time_.frameCount + 1;
        return;
      case Wait::Kind::NextFrame:
        r.waiting = Wait::Kind::NextFrame;
        r.readyFrame = time_.frameCount + 1;
        return;
      case Wait::Kind::EndOfFrame:
        r.waiting = Wait::Kind::EndOfFrame;
        // Asked for earlier in frame 10 it resumes at the end of frame 10; asked for during the
        // end-of-frame pass, in frame 11.
        r.readyFrame = inEndOfFrame_ ? time_.frameCount + 1 : time_.frameCount;
        return;
    }
  }
}

void World::StopRoutine(const Component& owner, RoutineHandle handle) {
  for (auto& r : routines_) {
    if (r->id == handle.id && r->owner == &owner) r->finished = true;
  }
}

void World::StopAllRoutines(const Component& owner) {
  for (auto& r : routines_) {
    if (r->owner == &owner) r->finished = true;
  }
}

bool World::RoutineRunning(const Component& owner, RoutineHandle handle) const {
  return handle.valid() && std::any_of(routines_.begin(), routines_.end(), [&](const auto& r) {
           return r->id == handle.id && r->owner == &owner && !r->finished;
         });
}

size_t World::RunningRoutines(const Component& owner) const {
  size_t n = 0;
  for (const auto& r : routines_)
    n += (r->owner == &owner && !r->finished) ? 1 : 0;
  return n;
}

void World::Invoke(Component& owner, const std::string& method, float seconds,
                   std::function<void()> call) {
  if (owner.destroyed_) return;
  DelayedCall d;
  d.owner = &owner;
  d.life = owner.LifeToken();
  d.method = method;
  d.call = std::move(call);
  // A negative or NaN delay counts as zero, and readyFrame still holds the call back until the
  // next frame.
  d.due = time_.time + static_cast<double>(std::max(0.0f, seconds));
  d.readyFrame = time_.frameCount + 1;
  d.order = nextCallOrder_++;
  delayed_.push_back(std::move(d));
}

void World::CancelInvoke(const Component& owner, const std::string& method) {
  for (auto& d : delayed_) {
    // An empty name matches every waiting call of the owner.
    if (d.owner == &owner && (method.empty() || d.method == method)) d.done = true;
  }
}

bool World::IsInvoking(const Component& owner, const std::string& method) const {
  for (const auto& d : delayed_) {
    if (!d.done && d.owner == &owner && d.method == method) return true;
  }
  return false;
}

void World::RunRoutines() {
  // The count is fixed first: routines started by a step are appended, have already advanced once
  // and wait for a later pass. Indexing stays valid when the vector grows.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& r = *routines_[i];
    if (r.finished) continue;
    if (r.life.expired()) {
      r.finished = true;
      continue;
    }
    if (r.readyFrame > time_.frameCount) continue;
    if (r.waiting == Wait::Kind::Seconds && time_.time < r.resumeAt) continue;
    if (r.waiting != Wait::Kind::Seconds && r.waiting != Wait::Kind::NextFrame) continue;
    Advance(r);
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) { return r->finished; });
}

void World::RunEndOfFrameRoutines() {
  inEndOfFrame_ = true;
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& r = *routines_[i];
    if (r.finished || r.waiting != Wait::Kind::EndOfFrame) continue;
    if (r.readyFrame > time_.frameCount) continue;
    if (r.life.expired()) {
      r.finished = true;
      continue;
    }
    Advance(r);
  }
  inEndOfFrame_ = false;
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) { return r->finished; });
}

void World::RunDelayedCalls() {
  dueCalls_.clear();
  for (auto& d : delayed_) {
    // These pointers into delayed_ hold until the erase below, as no component code runs before
    // it.
    if (!d.done && d.readyFrame <= time_.frameCount && time_.time >= d.due) dueCalls_.push_back(&d);
  }
  if (dueCalls_.empty()) return;
  // (due, order) is a total order, so a plain sort is deterministic and needs no buffer.
  std::sort(dueCalls_.begin(), dueCalls_.end(), [](const DelayedCall* a, const DelayedCall* b) {
    return a->due != b->due ? a->due < b->due : a->order < b->order;
  });
  // Calls added while these run land in delayed_, which may reallocate: move out what we run.
  running_.clear();
  for (DelayedCall* d : dueCalls_) {
    // Marked before the move, so the emptied entry is erased; a call whose owner is gone is
    // dropped the same way.
    d->done = true;
    if (!d->life.expired()) running_.push_back(std::move(*d));
  }
  std::erase_if(delayed_, [](const DelayedCall& d) { return d.done; });
  for (DelayedCall& d : running_) {
    // An earlier call in this batch may have destroyed the owner.
    if (d.owner->destroyed_) continue;
    Guard(*d.owner, d.method.c_str(), d.call);
  }
  running_.clear();
}

}  // namespace eng
