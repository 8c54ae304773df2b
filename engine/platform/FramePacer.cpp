/*
 * Holds frames to a rate with a deadline that moves one period on from the last deadline, not from
 * the present, so small oversleeps do not add up.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

namespace eng {
namespace {

class SystemClock final : public FramePacer::Clock {
 public:
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void Sleep(double seconds) override {
    if (!(seconds > 0.0)) return;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
    // A signal leaves the unslept time in ts, so the next call sleeps only the remainder.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

FramePacer::Clock& SystemPacerClock() {
  static SystemClock clock;
  return clock;
}

void FramePacer::Wait(bool idle) {
  // With no cap set, idling still holds 10 frames a second; a cap of 5 stays 5.
  const double rate = idle ? (rate_ > 0.0 ? std::min(rate_, kIdleRate) : kIdleRate) : rate_;
  const double now = clock_.Now();
  if (rate <= 0.0) {
    started_ = false;
    return;
  }
  const double period = 1.0 / rate;
  // A frame that ran late starts the count again rather than rushing frames to catch up.
  if (!started_ || now > deadline_ + period) {
    started_ = true;
    deadline_ = now;
  }
  deadline_ += period;
  // The clock is read again after each sleep, which may end early.
  for (double left = deadline_ - clock_.Now(); left > 0.0; left = deadline_ - clock_.Now()) {
    if (left > kMaxSpin) clock_.Sleep(left);
  }
}

}  // namespace eng
