/*
 * Follows the car through its drive states as taps, the auto-tap booster, upgrades and saved
 * limits act on it. A counted tap sets goMax and a one-second cooldown; when that runs out the car
 * goes to goMin and returns to its rest marker. An idle car, with no nitro, stays where it is, and
 * stop ignores taps. Positions are read after whole frames, so the expected steps are speed x kDt.
 */
#include <gtest/gtest.h>

#include "tests/car/CarFixture.h"

namespace {

using cartest::CarFixture;
using game::CarMoveState;

// Nitro 1, wheel 1: carLevel 2, the car rests at z 15 and reaches 20.
void StartDriving(CarFixture& f) {
  f.Build();
  f.store.SetInt("Carnitrolevel", 1);
  f.Start();
}

class TapDriveTest : public ::testing::Test {
 protected:
  // The leading :: is needed because this member hides the free function of the same name.
  void StartDriving() { ::StartDriving(f); }
  void SetMaxZ(float z) { f.maxPos->transform().SetLocalPosition({0.0f, 0.0f, z}); }

  CarFixture f;
};

TEST_F(TapDriveTest, ForwardDriveEasesOut) {
  // The factors fit gap / 5 held between 0.1 and 5: 30 gives 6, cut to 5; 5 gives 1; 0.3 gives
  // 0.06, raised to 0.1. The lower bound lets the car arrive instead of creeping ever slower. The
  // factor multiplies a forward speed of 2.
  struct Case {
    float gap;
    float factor;
  };
  for (const Case c : {Case{30.0f, 5.0f}, Case{5.0f, 1.0f}, Case{0.3f, 0.1f}}) {
    CarFixture g;
    ::StartDriving(g);
    const float z0 = g.CarZ();
    g.maxPos->transform().SetLocalPosition({0.0f, 0.0f, z0 + c.gap});
    g.input->FeedPointer(0, CarFixture::kFreePoint, true);
    g.Frames(1);
    EXPECT_EQ(g.cps->carMoveState, CarMoveState::goMax);
    EXPECT_NEAR(g.CarZ() - z0, c.factor * 2.0f * CarFixture::kDt, 1e-5f) << "gap " << c.gap;
  }
}

TEST_F(TapDriveTest, CooldownSendsTheCarBack) {
  StartDriving();
  f.Tap();
  EXPECT_EQ(f.cps->carMoveState, CarMoveState::goMax);
  // The body is tilted by -5 degrees, which reads back as 355.
  EXPECT_NEAR(f.bodyRotRef->transform().localEulerAngles().x, 355.0f, 1e-3f);
  EXPECT_EQ(f.rotator->speed, f.cps->wheelsTurnSpeedFast);
  EXPECT_FLOAT_EQ(f.dust[0]->rateOverTime, 30.0f);
  EXPECT_FLOAT_EQ(f.dust[0]->startSpeed.max, 12.0f);
  f.Frames(56);  // under a second since the tap: still driving forward
  EXPECT_EQ(f.cps->carMoveState, CarMoveState::goMax);
  const float far = f.CarZ();
  EXPECT_GT(far, 15.5f);

  f.Frames(6);
  EXPECT_EQ(f.cps->carMoveState, CarMoveState::goMin);
  EXPECT_FLOAT_EQ(f.dust[0]->rateOverTime, 6.0f);
  EXPECT_EQ(f.rotator->speed, f.cps->wheelsTurnSpeedSlow);
  EXPECT_NEAR(f.bodyRotRef->transform().localEulerAngles().x, 0.0f, 1e-3f);
  const float z = f.CarZ();
  f.Frames(1);
  EXPECT_NEAR(z - f.CarZ(), 10.0f * CarFixture::kDt, 1e-4f) << "back at goBackSpeed";
  // 60 frames at speed 10 could cover 10 units, more than the way back, so this also proves the
  // car stops at the marker without passing it.
  f.Frames(60);
  EXPECT_FLOAT_EQ(f.CarZ(), 15.0f) << "lands exactly on the rest marker";
}

TEST_F(TapDriveTest, CarBehindRestMarkerDrivesUpToIt) {
  StartDriving();
  // Behind the marker goMin drives forward: 1 unit at speed 2 takes 30 frames, well within the 41
  // run here.
  f.car->transform().SetLocalPosition({0.0f, 0.0f, 14.0f});
  f.Frames(1);
  EXPECT_NEAR(f.CarZ(), 14.0f + 2.0f * CarFixture::kDt, 1e-4f) << "goForwardSpeed, no ease";
  f.Frames(40);
  EXPECT_FLOAT_EQ(f.CarZ(), 15.0f);
}

TEST_F(TapDriveTest, StopIgnoresTaps) {
  StartDriving();
  f.cps->carMoveState = CarMoveState::stop;
  f.Tap();
  EXPECT_EQ(f.cps->carMoveState, CarMoveState::stop);
  EXPECT_FLOAT_EQ(f.cps->cooldTime, 0.0f);
  EXPECT_FLOAT_EQ(f.CarZ(), 15.0f);
}

TEST_F(TapDriveTest, IdleTapTurnsWheelsButDoesNotDrive) {
  f.Build();
  f.Start();
  f.Tap();
  EXPECT_EQ(f.cps->carMoveState, CarMoveState::idle);
  EXPECT_FLOAT_EQ(f.cps->cooldTime, 1.0f) << "nothing counts down while idle";
  EXPECT_EQ(f.rotator->speed, f.cps->wheelsTurnSpeedFast);
  EXPECT_FLOAT_EQ(f.dust[0]->rateOverTime, 6.0f);
  EXPECT_FLOAT_EQ(f.CarZ(), 10.0f);
}

TEST_F(TapDriveTest, BlockedTapsDoNotDrive) {
  StartDriving();
  f.Tap(CarFixture::kBlockedPoint);
  f.input->SetInterfaceQuery([](glm::vec2) { return true; });
  f.Tap();
  EXPECT_EQ(f.cps->carMoveState, CarMoveState::goMin);
  EXPECT_FLOAT_EQ(f.CarZ(), 15.0f);
}

TEST_F(TapDriveTest, AutoTapKeepsTheCarGoingUntilItEnds) {
  StartDriving();
  f.cps->autoClickEnabled = true;
  f.cps->carMoveState = CarMoveState::goMax;  // the booster's own tick
  f.cps->AutoClick();
  EXPECT_FLOAT_EQ(f.dust[0]->rateOverTime, 30.0f);
  f.Tap();
  EXPECT_FLOAT_EQ(f.cps->cooldTime, 0.0f) << "screen taps are skipped during the booster";
  // Ten seconds without a cooldown running: the booster flag alone holds goMax, so the car reaches
  // its far marker at 20 and waits there. Clearing the flag turns it back on the next frame.
  f.Frames(600);
  EXPECT_EQ(f.cps->carMoveState, CarMoveState::goMax);
  EXPECT_FLOAT_EQ(f.CarZ(), 20.0f);
  f.cps->autoClickEnabled = false;
  f.Frames(1);
  EXPECT_EQ(f.cps->carMoveState, CarMoveState::goMin);
}

TEST_F(TapDriveTest, HigherNitroWhileDrivingTurnsBack) {
  StartDriving();
  f.Tap();
  // The state changes inside the call, with the tap's cooldown still running and no frame in
  // between.
  f.clm->SetNitroLevel(2);
  EXPECT_EQ(f.cps->carMoveState, CarMoveState::goMin);
}

TEST_F(TapDriveTest, SavedLimitCapsTheCar) {
  f.Build();
  f.store.SetInt("Carnitrolevel", 1);
  f.store.SetFloat("CarobstacledMaxPos", 16.0f);
  f.Start();
  // Moved after Start, the far marker at 40 gives a gap of 25 and full speed 10, enough to pass 16
  // within 50 frames. The saved limit has to stop the car.
  SetMaxZ(40.0f);
  f.Tap();
  f.Frames(50);
  EXPECT_FLOAT_EQ(f.CarZ(), 16.0f);
}

TEST_F(TapDriveTest, DistanceTextCountsToTheFinish) {
  f.Build();
  f.Start();
  EXPECT_EQ(f.cps->distanceText->text, "82.50 m");
  f.car->transform().SetLocalPosition({0.0f, 0.0f, 92.5f});
  f.Frames(1);
  EXPECT_EQ(f.cps->distanceText->text, "0.00 m");
  f.car->transform().SetLocalPosition({0.0f, 0.0f, 95.0f});
  f.Frames(1);
  EXPECT_EQ(f.cps->distanceText->text, "-2.50 m");
}

}  // namespace
