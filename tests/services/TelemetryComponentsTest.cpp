/*
 * Runs the components that turn play time and ads into telemetry inside a small world, and checks
 * what they record and save. A test writes saved values, adds a component, then steps frames or
 * invokes the ad service's events. The services pass their records to one telemetry log, whose
 * sink is a recorder that the test reads back. The analytics dependency check finishes on its own
 * thread, so a test waits for it before reading the records it leaves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/flow/SavedState.h"
#include "game/services/AdService.h"
#include "game/services/AnalyticsBootstrap.h"
#include "game/services/AppAnalytics.h"
#include "game/services/AttributionService.h"
#include "game/services/ImpressionEvents.h"
#include "game/services/PlaytimeMilestones.h"
#include "game/services/SocialAppEvents.h"
#include "game/services/TelemetryLog.h"
#include "game/services/TelemetryRecorder.h"

namespace {

using game::AnalyticsBootstrap;
using game::ImpressionEvents;
using game::ImpressionRecord;
using game::PlaytimeMilestones;
using game::TelemetryRecord;

// Each test gets a new store and world, so no saved value or record carries over from the test
// before.
class TelemetryComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    auto sink = std::make_unique<game::TelemetryRecorder>();
    // The pointer is taken before the move, because the log owns the recorder from then on. It
    // stays valid as long as the world keeps the log.
    recorder = sink.get();
    telemetry =
        &world.AddSystem(std::make_unique<game::TelemetryLog>(world.time(), std::move(sink)));
    app = &world.AddSystem(std::make_unique<game::AppAnalytics>(*telemetry));
    world.AddSystem(std::make_unique<game::AttributionService>(*telemetry));
    world.AddSystem(std::make_unique<game::SocialAppEvents>(*telemetry));
    ads = &world.AddSystem(std::make_unique<game::AdService>(world.time()));
    // Two scenes that build nothing, so a test can load one after the other and see what outlives
    // a load.
    world.SetSceneList({{"first", [](eng::World&) {}}, {"level", [](eng::World&) {}}});
  }
  // Records of one service and operation, in order.
  std::vector<TelemetryRecord> Records(const std::string& service, const std::string& op) const {
    // Both names have to match exactly. The result is a copy, so records added later do not show
    // up in it.
    std::vector<TelemetryRecord> out;
    for (const TelemetryRecord& r : recorder->records()) {
      if (r.service == service && r.operation == op) out.push_back(r);
    }
    return out;
  }
  std::vector<std::string> Lines(const std::string& service, const std::string& op) const {
    std::vector<std::string> out;
    for (const TelemetryRecord& r : Records(service, op))
      out.push_back(game::FormatTelemetryLine(r));
    return out;
  }
  PlaytimeMilestones& Milestones() {
    // Every call makes another object and component. The tests call it once, after writing the
    // saved values they depend on.
    return world.CreateObject("Playtime").AddComponent<PlaytimeMilestones>();
  }

  // Declared before the world that is built on it, so it is destroyed after the world.
  eng::MemoryStore store;
  eng::World world{store};
  game::TelemetryRecorder* recorder = nullptr;
  game::TelemetryLog* telemetry = nullptr;
  game::AppAnalytics* app = nullptr;
  game::AdService* ads = nullptr;
};

TEST_F(TelemetryComponentsTest, ARunPastEveryThresholdSendsAllFiveMilestonesOnItsFirstFrame) {
  // The saved 800 seconds already exceed all five thresholds, so one short frame is enough to send
  // everything.
  game::Write(store, game::saved::totalTimeSpent, 800.0f);
  Milestones();
  world.Frame(1.0f / 60.0f);
  std::vector<std::string> tokens;
  for (const TelemetryRecord& r : Records("attribution", "track_event")) {
    EXPECT_EQ(r.frame, 1u);
    // A record without an event becomes an empty token, which fails the comparison below instead
    // of throwing.
    tokens.push_back(r.event.value_or(""));
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"hz3m8r", "k2vd9n", "b5jw1y", "u8ct4f", "e3np6g"}));
  // A milestone is sent once: the total is still past every threshold here, yet the count stays at
  // five.
  world.Frame(1.0f);
  EXPECT_EQ(Records("attribution", "track_event").size(), 5u);
}

TEST_F(TelemetryComponentsTest, MilestonesCountRealTimeAndNeedTheThresholdExceeded) {
  // The first threshold is 150 seconds. The frames bring the total to 142, then 150, which is not
  // enough because it has to be exceeded, then 150.5, which sends the first token.
  game::Write(store, game::saved::totalTimeSpent, 140.0f);
  PlaytimeMilestones& m = Milestones();
  world.time().timeScale = 0.0f;  // paused game time still counts as play time
  world.Frame(2.0f);
  world.Frame(8.0f);  // exactly 150
  EXPECT_TRUE(Records("attribution", "track_event").empty());
  EXPECT_FALSE(m.lvl10s);
  world.Frame(0.5f);
  ASSERT_EQ(Records("attribution", "track_event").size(), 1u);
  EXPECT_EQ(Records("attribution", "track_event")[0].event, "hz3m8r");
  EXPECT_TRUE(m.lvl10s);
  EXPECT_FALSE(m.lvl20s);
  // The saved total and the time of this run are kept apart: 140 stays as loaded, while the 2, 8
  // and 0.5 second frames add up to 10.5.
  EXPECT_FLOAT_EQ(m.previousTime, 140.0f);
  EXPECT_FLOAT_EQ(m.sessionTime, 10.5f);
}

TEST_F(TelemetryComponentsTest, QuitAddsTheRunsPlayTimeToTheSavedTotal) {
  game::Write(store, game::saved::totalTimeSpent, 100.0f);
  Milestones();
  // Eight frames of 1.25 seconds make 10 seconds. The store keeps 100 while the run goes on and
  // gets 110 only at shutdown.
  for (int i = 0; i < 8; ++i)
    world.Frame(1.25f);
  EXPECT_FLOAT_EQ(game::Read(store, game::saved::totalTimeSpent), 100.0f);
  world.Shutdown();
  EXPECT_FLOAT_EQ(game::Read(store, game::saved::totalTimeSpent), 110.0f);
}

TEST_F(TelemetryComponentsTest, WatchCountersSendSocialEventsOnlyAtTheirMilestones) {
  Milestones();
  world.Frame(0.01f);
  // Six rewarded videos send an event at counts 1 to 4 and nothing at 5 and 6. Twelve
  // interstitials send at 3, 5, 7 and 10. The saved counters go up for every ad, whether or not an
  // event is sent.
  for (int i = 0; i < 6; ++i)
    ads->rewardedVideoShown.Invoke();
  for (int i = 0; i < 12; ++i)
    ads->interstitialShown.Invoke();
  EXPECT_EQ(game::Read(store, game::saved::rewardedWatched), 6);
  EXPECT_EQ(game::Read(store, game::saved::interWatched), 12);
  std::vector<std::pair<std::string, double>> sent;
  // The value sent is the count reached, not the step since the last event.
  for (const TelemetryRecord& r : Records("social_app_events", "log_app_event"))
    sent.emplace_back(r.event.value_or(""), r.Field("value_to_sum").get<double>());
  EXPECT_EQ(sent, (std::vector<std::pair<std::string, double>>{{"rewardedWatched", 1.0},
                                                               {"rewardedWatched", 2.0},
                                                               {"rewardedWatched", 3.0},
                                                               {"rewardedWatched", 4.0},
                                                               {"intersititialWatched", 3.0},
                                                               {"intersititialWatched", 5.0},
                                                               {"intersititialWatched", 7.0},
                                                               {"intersititialWatched", 10.0}}));
}

TEST_F(TelemetryComponentsTest, WatchCountersGoOnFromTheSavedCounts) {
  // The first rewarded video takes 3 to 4 and sends; the second makes 5 and does not. The
  // interstitial takes 9 to 10 and sends. Three ads therefore give two lines.
  game::Write(store, game::saved::rewardedWatched, 3);
  game::Write(store, game::saved::interWatched, 9);
  Milestones();
  world.Frame(0.5f);
  ads->rewardedVideoShown.Invoke();
  ads->rewardedVideoShown.Invoke();
  ads->interstitialShown.Invoke();
  EXPECT_EQ(
      Lines("social_app_events", "log_app_event"),
      (std::vector<std::string>{
          R"({"service":"social_app_events","operation":"log_app_event","event":"rewardedWatched","value_to_sum":4.0,"frame":1,"time":0.5})",
          R"({"service":"social_app_events","operation":"log_app_event","event":"intersititialWatched","value_to_sum":10.0,"frame":1,"time":0.5})"}));
}

TEST_F(TelemetryComponentsTest, BothImpressionComponentsReportOneImpression) {
  world.CreateObject("Analytics").AddComponent<AnalyticsBootstrap>();
  world.CreateObject("Impressions").AddComponent<ImpressionEvents>();
  world.Frame(0.5f);
  app->WaitForChecks();  // the check's own records land from its thread
  // The event carries only a pointer to this local record, which outlives the call.
  const ImpressionRecord impression{"net_a", "inst_b", "rewarded_video", 0.0015};
  ads->network.impressionTracked.Invoke(&impression);
  const std::string head = R"({"service":"app_analytics","operation":"log_event","event":)";
  // The four parameters that all three reports start with, in this order. The reports differ in
  // what follows.
  const std::string common =
      R"({"key":"ad_platform","type":"text","value":"mediation"},{"key":"ad_source","type":"text","value":"net_a"},{"key":"ad_unit_name","type":"text","value":"inst_b"},{"key":"ad_format","type":"text","value":"rewarded_video"},)";
  const std::string byBootstrap =
      common +
      R"({"key":"value","type":"double","value":0.0015},{"key":"currency","type":"text","value":"USD"}],"frame":1,"time":0.5})";
  // The bootstrap sends two events with the value as a double ahead of the currency. The other
  // component sends one, with the currency first and the value as text. Key order and type are
  // both part of the expected line.
  EXPECT_EQ(
      Lines("app_analytics", "log_event"),
      (std::vector<std::string>{
          head + R"("ad_impression","params":[)" + byBootstrap,
          head + R"("custom_ad_impression","params":[)" + byBootstrap,
          head + R"("ad_impression","params":[)" + common +
              R"({"key":"currency","type":"text","value":"USD"},{"key":"value","type":"text","value":"0.0015"}],"frame":1,"time":0.5})"}));
}

TEST_F(TelemetryComponentsTest, ImpressionsWithoutRevenueOrRecord) {
  world.CreateObject("Analytics").AddComponent<AnalyticsBootstrap>();
  world.CreateObject("Impressions").AddComponent<ImpressionEvents>();
  world.Frame(0.5f);
  app->WaitForChecks();  // the check's own records land from its thread
  // With no revenue the bootstrap sends neither of its two events, so one record is left of the
  // three a full impression gives.
  const ImpressionRecord noRevenue{"net_a", "inst_b", "banner", std::nullopt};
  ads->network.impressionTracked.Invoke(&noRevenue);
  ads->network.impressionTracked.Invoke(nullptr);
  // Only the text report goes out, with an empty value; a missing record reports nothing.
  const auto records = Records("app_analytics", "log_event");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].event, "ad_impression");
  const auto* value = records[0].FindParam("value");
  // Stops the test before a null pointer is followed. The std::get below also throws if the value
  // is not held as text.
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(std::get<std::string>(*value), "");
}

TEST_F(TelemetryComponentsTest, BootstrapRegistersOnceSurvivesLoadsAndChecksDependencies) {
  // A scene is loaded first, so that the bootstrap is created in one scene and has to survive the
  // change to the next.
  world.LoadSceneNow(0);
  AnalyticsBootstrap& first = world.CreateObject("Analytics").AddComponent<AnalyticsBootstrap>();
  EXPECT_EQ(AnalyticsBootstrap::Instance.get(), &first);
  app->WaitForChecks();
  // Turning collection on and taking the default instance follow the check, so they are counted
  // only after the wait.
  EXPECT_EQ(Records("app_analytics", "enable_collection").size(), 1u);
  EXPECT_EQ(Records("app_analytics", "default_app_instance").size(), 1u);

  world.LoadSceneNow(1);
  eng::SceneObject& dupObject = world.CreateObject("Analytics");
  dupObject.AddComponent<AnalyticsBootstrap>();
  // The duplicate's object is already inactive when AddComponent returns, before any frame has
  // run.
  EXPECT_FALSE(dupObject.activeSelf());
  world.Frame(0.1f);
  EXPECT_EQ(AnalyticsBootstrap::Instance.get(), &first);
  EXPECT_EQ(world.FindPath("Analytics"), &first.object());
  app->WaitForChecks();
  // Still one check after the second wait: the duplicate did not start its own.
  EXPECT_EQ(Records("app_analytics", "dependency_check").size(), 1u);

  const ImpressionRecord impression{"net_a", "inst_b", "interstitial", 0.5};
  // A duplicate that was still listening would bring both counts to 2.
  ads->network.impressionTracked.Invoke(&impression);
  EXPECT_EQ(telemetry->Count("ad_impression"), 1u);
  EXPECT_EQ(telemetry->Count("custom_ad_impression"), 1u);
}

TEST_F(TelemetryComponentsTest, AFailedDependencyCheckIsLoggedAndCollectionStillEnabled) {
  // Set before the component is added, because adding it is what starts the check.
  recorder->ready = false;
  // Switched off first, so that finding it on later shows the bootstrap did it even though the
  // check failed.
  app->SetAnalyticsCollectionEnabled(false);
  // Opened before the check starts, so the message from its thread is captured too.
  eng::LogCapture log;
  world.CreateObject("Analytics").AddComponent<AnalyticsBootstrap>();
  app->WaitForChecks();
  EXPECT_TRUE(app->collectionEnabled());
  EXPECT_TRUE(Records("app_analytics", "default_app_instance").empty());
  EXPECT_EQ(log.Count("unavailable_storage"), 1u);
  const ImpressionRecord impression{"net_a", "inst_b", "banner", 0.25};
  ads->network.impressionTracked.Invoke(&impression);
  EXPECT_EQ(telemetry->Count("ad_impression"), 1u);
}

}  // namespace
