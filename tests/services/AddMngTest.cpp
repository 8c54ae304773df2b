/*
 * Plays the ad manager against the ad service on game time, with no real waiting, and checks when
 * it asks for ads, reports results, saves the review marker and loads banners. The fixture puts
 * the services in the world first; a test then sets its delays, creates the manager and steps
 * frames to chosen seconds. What happened is read from the service's call counts, the telemetry,
 * the log and the store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/flow/SavedState.h"
#include "game/services/AdService.h"
#include "game/services/AddMng.h"
#include "game/services/AppAnalytics.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/RemoteSettings.h"
#include "game/services/TelemetryLog.h"
#include "game/services/TelemetryRecorder.h"

namespace {

using game::AddMng;
using game::AdService;
using game::RewardedResult;

constexpr float kDt = 0.125f;  // exact in binary, so frame times land on round seconds

class AddMngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    remote = &world.AddSystem(std::make_unique<game::RemoteSettings>());
    // Added before the two analytics services, which are built on a reference to it.
    telemetry = &world.AddSystem(std::make_unique<game::TelemetryLog>(
        world.time(), std::make_unique<game::TelemetryRecorder>()));
    world.AddSystem(std::make_unique<game::PublisherAnalytics>(*telemetry));
    world.AddSystem(std::make_unique<game::AppAnalytics>(*telemetry));
    game::AdConfig config;
    // The times expected below rest on these values: an interstitial is first ready at 1 + 0.5 =
    // 1.5 s, and a rewarded video started at 45 s finishes at 50 s.
    config.initDelay = 1.0f;
    config.interstitial.loadDelay = 0.5f;
    config.interstitial.duration = 1.0f;
    config.rewarded.loadDelay = 0.5f;
    config.rewarded.duration = 5.0f;
    // Tests raise the banner events by hand, so the load counts show only what the manager asked
    // for.
    config.bannerLoads = false;
    ads = &world.AddSystem(std::make_unique<AdService>(world.time(), config));
  }
  // Call it before Create, since the manager reads its delays when it is created.
  void Delays(float firstInter, float nextInter, float firstRequest) {
    remote->SetValue("first_intersititial_ad_delay", firstInter);
    remote->SetValue("next_intersititial_ad_delay", nextInter);
    remote->SetValue("first_request_store_review_delay", firstRequest);
    remote->SetValue("next_request_store_review_delay", 99.0f);
  }
  AddMng& Create() {
    mng = &world.CreateObject("AddMng").AddComponent<AddMng>();
    return *mng;
  }
  // Runs frames until game time reaches `t`.
  void RunTo(double t) {
    // The half-frame margin stops the loop on the frame that lands on `t`: for 10, time 9.875
    // still runs a frame and 10.0 does not. A time already reached runs none.
    while (world.time().time + kDt / 2 < t)
      world.Frame(kDt);
  }
  // Counts shows asked of the service; a period that ends with no ad ready adds nothing.
  int Attempts() const { return ads->calls().showInterstitial; }

  // Declared before the world, which is built on it and so is destroyed first.
  eng::MemoryStore store;
  eng::World world{store};
  // Borrowed pointers: the world owns the systems and the manager's object.
  game::RemoteSettings* remote = nullptr;
  game::TelemetryLog* telemetry = nullptr;
  AdService* ads = nullptr;
  AddMng* mng = nullptr;
};

TEST_F(AddMngTest, CreationReadsSettingsAndInitialisesWithTheBuiltInKey) {
  Delays(10.0f, 60.0f, 30.0f);
  eng::LogCapture log;
  Create();
  EXPECT_TRUE(mng->firstInter);
  EXPECT_FLOAT_EQ(mng->firstInterTime, 10.0f);
  EXPECT_FLOAT_EQ(mng->nextInterTime, 60.0f);
  EXPECT_FLOAT_EQ(mng->firstRequestTime, 30.0f);
  EXPECT_FLOAT_EQ(mng->nextRequestTime, 99.0f);
  // The countdown starts from the first delay, not from the 60 s period.
  EXPECT_FLOAT_EQ(mng->interTimer, 10.0f);
  ASSERT_TRUE(ads->initialised());
  EXPECT_EQ(ads->appKey(), "4d2e9a61c");
  EXPECT_EQ(log.Count("Inter_CoroutineStarted"), 1u);
  // The key never reaches the log.
  RunTo(2.0);
  for (const std::string& line : log.Lines())
    EXPECT_EQ(line.find("4d2e9a61c"), std::string::npos) << line;
}

TEST_F(AddMngTest, InterstitialAttemptsComeAfterTheFirstDelayThenEveryPeriod) {
  Delays(10.0f, 60.0f, 0.0f);
  Create();
  // The last frame before 10 s. Later attempts fall at 10 + 60 = 70 s and 70 + 60 = 130 s.
  RunTo(9.875);
  EXPECT_EQ(Attempts(), 0);
  RunTo(10.0);
  EXPECT_EQ(Attempts(), 1);
  RunTo(69.875);
  EXPECT_EQ(Attempts(), 1);
  RunTo(70.0);
  EXPECT_EQ(Attempts(), 2);
  RunTo(130.0);
  EXPECT_EQ(Attempts(), 3);
}

TEST_F(AddMngTest, ZeroDelaysAttemptEveryFrameAndShowWhenReady) {
  Create();
  // Opened after Create, so the line logged at creation is not among the 40.
  eng::LogCapture log;
  for (int i = 0; i < 40; ++i)
    world.Frame(kDt);
  EXPECT_EQ(log.Count("Inter_CoroutineStarted"), 40u);
  // Ready 0.5 s after initialisation, shown for 1 s, ready again 0.5 s later: a show every 1.5 s.
  EXPECT_EQ(Attempts(), 3);
}

TEST_F(AddMngTest, AMissedAttemptWaitsAFullPeriod) {
  Delays(10.0f, 60.0f, 0.0f);
  Create();
  ads->SetInterstitialAvailability(game::AdAvailability::never);
  RunTo(10.0);
  // An ad is ready again soon after 10 s, yet the manager does not try before 10 + 60 = 70 s.
  ads->SetInterstitialAvailability(game::AdAvailability::reload, 0.5f);
  RunTo(69.875);
  EXPECT_EQ(Attempts(), 0);
  RunTo(70.0);
  EXPECT_EQ(Attempts(), 1);
}

TEST_F(AddMngTest, AFinishedRewardedVideoRestartsTheInterstitialPeriod) {
  Delays(60.0f, 60.0f, 0.0f);
  Create();
  RunTo(45.0);
  ads->ShowRewardedVideo();  // ends by itself at 50 s, finished
  // Without the restart an attempt would come at 60 s; counted from the video's end it comes at 50
  // + 60 = 110 s.
  RunTo(60.0);
  EXPECT_EQ(Attempts(), 0);
  EXPECT_EQ(telemetry->Count("watch_rewarded"), 1u);
  RunTo(109.875);
  EXPECT_EQ(Attempts(), 0);
  RunTo(110.0);
  EXPECT_EQ(Attempts(), 1);
  RunTo(170.0);
  EXPECT_EQ(Attempts(), 2);
}

TEST_F(AddMngTest, FailedAndSkippedResultsReportAndLeaveTheTimerAlone) {
  Delays(60.0f, 60.0f, 0.0f);
  // The reports below carry this saved number as their level.
  game::Write(world.store(), game::saved::fakeLevelNumber, 7);
  Create();
  RunTo(45.0);
  ads->SetNextRewardedOutcome(RewardedResult::skipped);
  ads->ShowRewardedVideo();
  RunTo(51.0);
  // By 51 s the skipped video has ended and the next has loaded. The failed one is reported within
  // a second, without playing its 5 s.
  ads->SetNextRewardedOutcome(RewardedResult::failed);
  ads->ShowRewardedVideo();
  RunTo(52.0);
  for (const char* event : {"rw_failed", "rw_skipped"}) {
    SCOPED_TRACE(event);
    ASSERT_EQ(telemetry->Count(event), 1u);
    const auto record = telemetry->Last(event);
    EXPECT_EQ(record->service, "publisher_analytics");
    EXPECT_EQ(record->level, 7);
    ASSERT_TRUE(record->params);
    ASSERT_EQ(record->params->size(), 1u);
    EXPECT_EQ(record->params->at(0).first, "source");
    EXPECT_EQ(std::get<std::string>(record->params->at(0).second), "any_rewarded_ad");
  }
  EXPECT_EQ(telemetry->Count("watch_rewarded"), 0u);
  // The attempt still comes at 60 s, so neither result moved the timer.
  RunTo(60.0);
  EXPECT_EQ(Attempts(), 1);
}

TEST_F(AddMngTest, ShowRewardedAddShowsOnlyWhenAvailableAndRestartsThePeriod) {
  Delays(60.0f, 60.0f, 0.0f);
  Create();
  mng->ShowRewardedAdd();  // nothing loaded yet
  EXPECT_EQ(ads->calls().showRewarded, 0);
  RunTo(40.0);
  EXPECT_TRUE(mng->rewardedReady);
  mng->ShowRewardedAdd();
  EXPECT_EQ(ads->calls().showRewarded, 1);
  // Showing the video at 40 s already moved the attempt from 60 s to 100 s.
  RunTo(60.0);
  EXPECT_EQ(Attempts(), 0);
  // Its finished result at 45 s restarts the period once more: next attempt at 105 s.
  RunTo(104.875);
  EXPECT_EQ(Attempts(), 0);
  RunTo(105.0);
  EXPECT_EQ(Attempts(), 1);
}

TEST_F(AddMngTest, ReviewMarkerIsSavedAfterItsDelayOnlyWhileNotYetSaved) {
  Delays(0.0f, 0.0f, 30.0f);
  Create();
  RunTo(29.875);
  EXPECT_EQ(store.GetInt("request", 0), 0);
  RunTo(30.0);
  EXPECT_EQ(store.GetInt("request", 0), 1);

  // A saved marker keeps a later ad manager from starting it again; a value past the marker
  // is saved back as the marker. The key is then dropped to show no routine writes it.
  store.SetInt("request", 5);
  world.Destroy(mng->object());
  Create();
  // No frame has run since Create, so the value 5 was replaced during creation itself.
  EXPECT_EQ(store.GetInt("request", 0), 1);
  store.DeleteKey("request");
  // A routine started by the second manager at 30 s would write the key at 60 s, within this run.
  RunTo(70.0);
  EXPECT_FALSE(store.HasKey("request"));
}

TEST_F(AddMngTest, BannerEventsDoubleAfterSdkInitialisation) {
  Create();
  eng::LogCapture log;
  ads->RaiseBannerLoaded();
  world.Frame(kDt);  // before the SDK-initialised event at 1 s
  EXPECT_EQ(ads->calls().loadBanner, 1);
  EXPECT_EQ(log.Count("BanerReady"), 1u);
  // Stops short of 5 s, when the retry loop would add a load of its own.
  RunTo(1.5);
  EXPECT_EQ(log.Count("Kv_Advertisements_Initilized"), 1u);
  ads->RaiseBannerLoaded();
  ads->RaiseBannerFailed("timeout");
  world.Frame(kDt);
  // One load from the first event plus two from the second, now handled twice: 1 + 2 = 3.
  EXPECT_EQ(ads->calls().loadBanner, 3);
  EXPECT_EQ(log.Count("BanerReady"), 3u);
  EXPECT_EQ(log.Count("Banner Failedtimeout"), 2u);
  EXPECT_FALSE(mng->bannerloaded);
}

TEST_F(AddMngTest, BannerLoopRetriesEveryFiveSecondsUntilTheNetworkBannerIsShown) {
  Create();
  eng::LogCapture log;
  RunTo(4.875);
  EXPECT_EQ(ads->calls().loadBanner, 0);
  RunTo(5.0);
  EXPECT_EQ(ads->calls().loadBanner, 1);
  RunTo(10.0);
  EXPECT_EQ(ads->calls().loadBanner, 2);
  // The service's own banner-loaded event asks again (twice, the SDK being initialised) but
  // does not end the loop.
  ads->RaiseBannerLoaded();
  RunTo(15.0);
  // Two earlier rounds, two from the event and one from the round at 15 s: 2 + 2 + 1 = 5.
  EXPECT_EQ(ads->calls().loadBanner, 5);
  ads->RaiseNetworkBannerLoaded();
  world.Frame(kDt);
  EXPECT_TRUE(mng->bannerloaded);
  EXPECT_EQ(ads->calls().showBanner, 1);
  EXPECT_EQ(log.Count("BanerShowing"), 1u);
  RunTo(20.0);
  EXPECT_EQ(ads->calls().loadBanner, 6);  // the round that was already waiting ends the loop
  RunTo(40.0);
  EXPECT_EQ(ads->calls().loadBanner, 6);
}

TEST_F(AddMngTest, ADestroyedManagerIsReachedByNothing) {
  Delays(0.0f, 0.0f, 30.0f);
  Create();
  RunTo(1.0);
  world.Destroy(mng->object());
  world.Frame(kDt);
  // Taken after the destroyed manager's last frame. With zero delays a live one would ask again
  // whenever an ad is ready, so an unchanged count shows it has stopped.
  const int attempts = Attempts();
  RunTo(3.0);  // the interstitial on screen has ended
  eng::LogCapture log;
  ads->RaiseBannerLoaded();
  ads->RaiseBannerFailed("x");
  ads->SetNextRewardedOutcome(RewardedResult::failed);
  ads->ShowRewardedVideo();
  // Runs past the 30 s review delay, so a routine left running would have saved the marker.
  RunTo(40.0);
  EXPECT_EQ(Attempts(), attempts);
  EXPECT_EQ(log.Count("BanerReady"), 0u);
  EXPECT_EQ(log.Count("Banner Failed"), 0u);
  EXPECT_EQ(telemetry->Count("rw_failed"), 0u);
  EXPECT_EQ(store.GetInt("request", 0), 0);
}

}  // namespace
