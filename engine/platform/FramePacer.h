#pragma once

namespace eng {

// Holds frames to a rate by sleeping to each frame's deadline, so a capped game leaves the core
// idle between frames. The clock is injected: the window passes the real one, tests a fake.
class FramePacer {
 public:
  class Clock {
   public:
    virtual ~Clock() = default;
    virtual double Now() = 0;  // seconds, monotonic
    // May wake early (a coarse timer); the pacer then sleeps again or spins the rest.
    virtual void Sleep(double seconds) = 0;
  };

  // Frames a second while the game is paused or out of sight.
  static constexpr double kIdleRate = 10.0;
  // The longest the pacer busy-waits: only the last stretch a sleep could overshoot.
  static constexpr double kMaxSpin = 0.001;

  explicit FramePacer(Clock& clock) : clock_(clock) {}

  // Frames a second; 0 or less draws as fast as the swap allows.
  void SetRate(double fps) { rate_ = fps > 0.0 ? fps : 0.0; }
  double rate() const { return rate_; }
  // Waits until the next frame is due. `idle` holds it to kIdleRate at most.
  void Wait(bool idle);

 private:
  Clock& clock_;
  double rate_ = 0.0;
  double deadline_ = 0.0;
  bool started_ = false;
};

// The steady clock and the operating system's sleep.
FramePacer::Clock& SystemPacerClock();

}  // namespace eng
