#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/HeapCount.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/SqliteStore.h"
#include "game/car/CarPositionerScript.h"
#include "game/scenes/GameSetup.h"
#include "game/services/TelemetryLog.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The real game on its save file and its telemetry file at level 2, the shipped settings, a
// finger tapping the track ten times a second so the car drives: once each kind of event has
// happened once, no frame allocates, ad impressions and their analytics, the two-minute
// transaction report, playtime milestones, popups and the store included. Game time only.
TEST(SteadyFrameTest, Level2WhileDrivingMakesNoHeapAllocation) {
  if (eng::HeapAllocations() < 0) GTEST_SKIP() << "this build does not count allocations";
  eng::Log::SetEcho(false);
  const fs::path dir = fs::temp_directory_path() / ("tapdrive-steady-" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    auto store = eng::SqliteStore::Open((dir / "save.db").string());
    store->SetInt("reachedLevel", 4);
    store->SetInt("fakeLevelNumber", 2);
    eng::World world(*store, 1);
    eng::Scenario scenario;
    eng::Options options;
    options.remoteConfig = std::string(TAPDRIVE_ASSETS_DIR) + "/remote-config.example.json";
    options.dataDir = dir.string();
    InstallGame(world, scenario, options);
    world.LoadSceneNow(0);
    eng::Input& input = *world.GetSystem<eng::Input>();
    long frame = 0;
    auto step = [&] {
      input.FeedPointer(0, {540.0f, 1500.0f}, frame % 6 == 0);
      world.Frame(1.0f / 60.0f);
      ++frame;
    };
    for (int i = 0; i < 900; ++i)
      step();
    ASSERT_EQ(world.sceneIndex(), 4);
    // Past the level's opening, as after the first fitted part: the taps drive the car.
    auto* driver = world.FindObjectOfType<CarPositionerScript>();
    ASSERT_NE(driver, nullptr);
    const float restZ = driver->transform().localPosition().z;
    driver->SetStateToMin();
    for (int i = 0; i < 300; ++i)
      step();

    const auto frames = [](int minutes) { return minutes * 60 * 60; };
    // The first of each event grows a kept record, list or the save's table of keys once: the
    // first transaction report at two minutes, the review request at five.
    for (int i = 0; i < frames(5) + 300; ++i)
      step();

    const TelemetryLog& telemetry = *world.GetSystem<TelemetryLog>();
    const size_t impressions = telemetry.Count("ad_impression");
    const size_t reports = telemetry.Count("play_transaction");
    const long before = eng::HeapAllocations();
    for (int i = 0; i < frames(5); ++i)
      step();
    EXPECT_EQ(eng::HeapAllocations() - before, 0);
    EXPECT_GE(telemetry.Count("ad_impression"), impressions + 5) << "ads should be shown";
    EXPECT_GE(telemetry.Count("play_transaction"), reports + 2);
    // Driven out to where its parts carry it and held there by the taps.
    EXPECT_GT(driver->transform().localPosition().z, restZ + 1.0f) << "the car should drive";
    world.Shutdown();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace game
