#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace eng {

// What a routine step waits for before the next step runs.
struct Wait {
  enum class Kind { None, Seconds, NextFrame, EndOfFrame, Done };
  Kind kind = Kind::None;
  float seconds = 0.0f;
  bool again = false;  // run the same step again after the wait, instead of the next one

  static Wait None() { return {}; }
  // Game-time seconds; 0 resumes on the next frame, +infinity never.
  static Wait Seconds(float s) { return {Kind::Seconds, s}; }
  static Wait NextFrame() { return {Kind::NextFrame}; }
  static Wait EndOfFrame() { return {Kind::EndOfFrame}; }
  static Wait Done() { return {Kind::Done}; }
  static Wait Forever() { return Seconds(std::numeric_limits<float>::infinity()); }
  Wait Again() const {
    Wait w = *this;
    w.again = true;
    return w;
  }
};

// A timed routine: steps run in order; each returns what to wait for before the next.
class Routine {
 public:
  using Step = std::function<Wait()>;

  Routine& Then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  Routine& Do(std::function<void()> action) {
    steps_.push_back([a = std::move(action)] {
      a();
      return Wait::None();
    });
    return *this;
  }
  Routine& WaitSeconds(float s) {
    steps_.push_back([s] { return Wait::Seconds(s); });
    return *this;
  }
  Routine& WaitNextFrame() {
    steps_.push_back([] { return Wait::NextFrame(); });
    return *this;
  }
  Routine& WaitEndOfFrame() {
    steps_.push_back([] { return Wait::EndOfFrame(); });
    return *this;
  }

  const std::vector<Step>& steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
};

// Identifies a started routine so its component can stop it.
struct RoutineHandle {
  uint64_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace eng
