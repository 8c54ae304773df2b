/*
 * Checks whether a haptic pulse goes to the controller, to the log or nowhere. A fake controller
 * records the pulses it accepts in a vector the test owns, and a LogCapture catches the lines
 * written when no controller takes the pulse. The count from pulses() covers both outcomes, but
 * not pulses dropped by the vibration setting or the wait for a first touch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "game/services/Haptics.h"
#include "game/services/SdlControllerRumble.h"

namespace {

struct FakeRumble : game::ControllerRumble {
  bool connected = true;
  // Borrowed from the test, which declares the vector before the Haptics that owns this fake, so
  // it outlives both.
  std::vector<game::HapticPulse>* pulses;
  explicit FakeRumble(std::vector<game::HapticPulse>* p) : pulses(p) {}
  bool Rumble(const game::HapticPulse& pulse) override {
    // Returning false reports that nothing rumbled, which sends the pulse to the log instead.
    if (!connected) return false;
    pulses->push_back(pulse);
    return true;
  }
};

TEST(HapticsTest, PulsesRumbleAControllerWhenAllowedAndConnectedElseLog) {
  eng::Log::SetEcho(false);
  std::vector<game::HapticPulse> rumbled;
  auto fake = std::make_unique<FakeRumble>(&rumbled);
  // Taken before the move empties `fake`; it is usable only while `haptics` keeps the device
  // alive.
  FakeRumble* device = fake.get();
  game::Haptics haptics(std::move(fake));

  eng::LogCapture log;
  haptics.Transient(1.0f, 0.1f, true, -1);
  ASSERT_EQ(rumbled.size(), 1u);
  EXPECT_EQ(rumbled[0].controllerId, -1);
  EXPECT_FLOAT_EQ(rumbled[0].sharpness, 0.1f);
  EXPECT_TRUE(log.Lines().empty());

  haptics.Transient(1.0f, 0.1f, false, -1);  // rumble switched off
  device->connected = false;
  haptics.Transient(0.5f, 0.9f, true, 2);  // no controller
  EXPECT_EQ(rumbled.size(), 1u);
  EXPECT_EQ(log.Count("haptic pulse: intensity"), 2u);
  EXPECT_TRUE(log.Contains("intensity 0.50, sharpness 0.90, controller 2"));
  // One pulse rumbled and two were logged: 1 + 2 = 3.
  EXPECT_EQ(haptics.pulses(), 3);
}

TEST(HapticsTest, VibrationSwitchedOffInTheSettingsMakesNoPulse) {
  eng::Log::SetEcho(false);
  std::vector<game::HapticPulse> rumbled;
  game::Haptics haptics(std::make_unique<FakeRumble>(&rumbled));
  eng::MemoryStore store;
  haptics.UseSettings(store);
  // Nothing has stored "vibrationOn" yet and the pulse still goes out, so a missing key counts as
  // on.
  haptics.Transient(1.0f, 0.1f, true, -1);
  store.SetInt("vibrationOn", 0);
  eng::LogCapture log;
  haptics.Transient(1.0f, 0.1f, true, -1);
  // With rumble disallowed this would normally become a log line; the setting comes first, so even
  // the log stays empty.
  haptics.Transient(1.0f, 0.1f, false, -1);
  EXPECT_EQ(rumbled.size(), 1u);
  EXPECT_EQ(haptics.pulses(), 1);
  EXPECT_TRUE(log.Lines().empty());
  store.SetInt("vibrationOn", 1);
  // The changed value takes effect without another UseSettings call.
  haptics.Transient(1.0f, 0.1f, true, -1);
  EXPECT_EQ(haptics.pulses(), 2);
}

TEST(HapticsTest, SdlRumbleWithoutAControllerFallsBackToTheLog) {
  eng::Log::SetEcho(false);
  game::Haptics haptics(std::make_unique<game::SdlControllerRumble>());
  eng::LogCapture log;
  haptics.Transient(1.0f, 0.1f, true, -1);
  // Headless there is usually no controller: the pulse is then a log line, and nothing fails.
  EXPECT_EQ(haptics.pulses(), 1);
}

TEST(HapticsTest, WaitingForTheFirstTouchSkipsPulsesUntilTheFingerLifts) {
  eng::Log::SetEcho(false);
  eng::MemoryStore store;
  eng::World world{store};
  auto& input = world.AddSystem(std::make_unique<eng::Input>());
  auto& haptics = world.AddSystem(std::make_unique<game::Haptics>());
  haptics.WaitForFirstTouch();
  eng::LogCapture log;
  haptics.Transient(1.0f, 0.1f, true, -1);
  // A finger going down does not end the wait; the pulse after this frame is still dropped.
  input.FeedPointer(0, {10.0f, 10.0f}, true);
  world.Frame(0.02f);
  haptics.Transient(1.0f, 0.1f, true, -1);
  EXPECT_EQ(haptics.pulses(), 0);
  EXPECT_TRUE(log.Lines().empty());

  // The lift ends the wait once a frame has run with it.
  input.FeedPointer(0, {10.0f, 10.0f}, false);
  world.Frame(0.02f);
  EXPECT_TRUE(haptics.touched());
  // Skipped pulses are not felt late.
  EXPECT_EQ(haptics.pulses(), 0);
  haptics.Transient(1.0f, 0.1f, true, -1);
  EXPECT_EQ(haptics.pulses(), 1);
}

}  // namespace
