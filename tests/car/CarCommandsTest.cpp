/*
 * Plays short scenario texts against a built and started car, checking that commands reach the
 * game and that bad input comes back as a message. Run returns the parse error if there is one,
 * otherwise the result of the run, so an empty string means success. The fixture and scenario are
 * members, so what one Run changes is still there for the next Run in the same test.
 */
#include <gtest/gtest.h>

#include "engine/input/InputCommands.h"
#include "engine/runner/Scenario.h"
#include "game/car/CarCommands.h"
#include "tests/car/CarFixture.h"

namespace {

using cartest::CarFixture;

class CarCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Build();
    f.Start();
    game::AddCarCommands(scenario);
    eng::AddInputCommands(scenario);
  }
  std::string Run(const std::string& text) {
    const std::string parsed = scenario.Parse(text, "car.txt");
    if (!parsed.empty()) return parsed;
    eng::ScenarioContext ctx{f.world, [this](long n) { f.Frames(static_cast<int>(n)); },
                             CarFixture::kDt, "car.txt"};
    return scenario.Run(ctx);
  }
  CarFixture f;
  eng::Scenario scenario;
};

// A fresh car gets its first nitro through the car, is tapped, and settles at its new rest
// marker, with the tap and two timer payments counted.
TEST_F(CarCommandsTest, NitroTapAndAdvance) {
  // A payment is worth 12.5. The tap passes it truncated, 12, and each of the two timer payments
  // adds 12 to the balance but 12.5 to the total: 12 + 24 = 36 and 12 + 25 = 37.
  EXPECT_EQ(Run("call-car SetNitroLevel 1\n"
                "tap 100 1800\n"
                "check-store money 12\n"
                "check-field Track/Car CarPositionerScript.carMoveState 3\n"
                "seconds 2.5\n"
                "check-store money 36\n"
                "check-store total_earn 37\n"
                "check-car-z 15\n"
                "check-field Track/Car CarPositionerScript.carMoveState 1\n"),
            "");
}

TEST_F(CarCommandsTest, RejectsBadCalls) {
  // A call that wrongly succeeds gives an empty string, where find yields npos, so it fails its
  // check too.
  EXPECT_NE(Run("call-car Fly\n").find("unknown method"), std::string::npos);
  EXPECT_NE(Run("call-car SetWheelLevel\n").find("takes one argument"), std::string::npos);
  EXPECT_NE(Run("call-car SetWheelLevel two\n")
                .find("the level for SetWheelLevel must be a whole number"),
            std::string::npos);
  EXPECT_NE(Run("call-car SetWheelLevel 9\n").find("ended"), std::string::npos);
  // A float ends near 3.4e38, so 1e39 is a valid number but out of range.
  EXPECT_NE(Run("call-car SetMoney 1e39\n")
                .find("call-car: the value for SetMoney must lie within a float's range"),
            std::string::npos);
  EXPECT_NE(Run("check-car-z 3\n").find("check failed: car local z"), std::string::npos);
}

}  // namespace
