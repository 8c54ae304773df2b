#include <algorithm>

#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

namespace {

using eng::FramePacer;

// Time moves only when asked: each reading costs a microsecond (a spinning loop shows up as
// many), and a sleep wakes up to `early` seconds before it was due (but past half of it), as
// coarse timers do.
class FakeClock final : public FramePacer::Clock {
 public:
  double early = 0.0;
  double now = 100.0;
  double slept = 0.0;
  double spun = 0.0;
  int sleeps = 0;

  double Now() override {
    now += kReadCost;
    spun += kReadCost;
    return now;
  }
  void Sleep(double seconds) override {
    const double d = std::max(seconds - early, seconds * 0.5);
    now += d;
    slept += d;
    ++sleeps;
  }
  static constexpr double kReadCost = 1e-6;
};

struct Frames {
  double elapsed = 0.0;
  double maxSpin = 0.0;
};

// `frames` frames of `work` seconds each, paced.
Frames PacedRun(FakeClock& clock, FramePacer& pacer, int frames, double work, bool idle) {
  Frames out;
  const double start = clock.now;
  for (int i = 0; i < frames; ++i) {
    clock.now += work;
    clock.spun = 0.0;
    pacer.Wait(idle);
    out.maxSpin = std::max(out.maxSpin, clock.spun);
  }
  out.elapsed = clock.now - start;
  return out;
}

TEST(FramePacerTest, SleepsOutEachFrameAndSpinsAtMostAMillisecond) {
  struct Case {
    const char* what;
    double early;
    double fps;
  };
  const Case cases[] = {
      {"exact timer, 60 fps", 0.0, 60.0},
      {"timer a millisecond early", 0.001, 60.0},
      {"timer 4 ms early, 144 fps", 0.004, 144.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeClock clock;
    clock.early = c.early;
    FramePacer pacer(clock);
    pacer.SetRate(c.fps);
    const Frames f = PacedRun(clock, pacer, 120, 0.002, false);
    EXPECT_NEAR(f.elapsed, 120 / c.fps, 2.0 / c.fps);
    EXPECT_LE(f.maxSpin, FramePacer::kMaxSpin + 1e-5);
    // All the time between frames went to sleep but the last millisecond of each at most.
    EXPECT_GT(clock.slept, 120 * (1 / c.fps - 0.002 - FramePacer::kMaxSpin) - 0.01);
  }
}

TEST(FramePacerTest, IdleFramesComeAtMostTenASecond) {
  for (double fps : {0.0, 60.0, 5.0}) {
    SCOPED_TRACE(fps);
    FakeClock clock;
    FramePacer pacer(clock);
    pacer.SetRate(fps);
    const Frames f = PacedRun(clock, pacer, 20, 0.001, true);
    const double expected = 20 / std::min(fps > 0.0 ? fps : FramePacer::kIdleRate, 10.0);
    EXPECT_NEAR(f.elapsed, expected, 0.2);
    EXPECT_LE(f.maxSpin, FramePacer::kMaxSpin + 1e-5);
  }
}

TEST(FramePacerTest, NoCapNeverWaitsAndALateFrameIsNotMadeUp) {
  FakeClock clock;
  FramePacer pacer(clock);
  pacer.SetRate(0.0);
  PacedRun(clock, pacer, 10, 0.002, false);
  EXPECT_EQ(clock.sleeps, 0);

  pacer.SetRate(50.0);
  PacedRun(clock, pacer, 2, 0.001, false);
  clock.now += 0.5;  // a stall
  const double before = clock.slept;
  PacedRun(clock, pacer, 1, 0.0, false);
  // The next frame waits its whole period again instead of running at once to catch up.
  EXPECT_NEAR(clock.slept - before, 0.02, 0.002);
}

}  // namespace
