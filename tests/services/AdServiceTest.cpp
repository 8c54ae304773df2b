/*
 * Drives the simulated ad service through a small world whose clock moves only when a test runs
 * frames. A test installs the service with short delays, hooks a listener component to its events
 * and compares the notes collected in a shared trace with the expected order. Install has to come
 * before Observe and Ready, which use the service pointer it sets. Events are queued and delivered
 * during a frame, so a test steps the world before it looks for them. The last test needs no world
 * and covers reading the configuration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/services/AdService.h"

namespace {

using game::AdAvailability;
using game::AdConfig;
using game::AdService;
using game::RewardedResult;

// Handlers are registered against a component, so this one gives them an owner that a test can
// destroy. The trace must be set before the first Note.
class Listener : public eng::ComponentOf<Listener> {
 public:
  std::vector<std::string>* trace = nullptr;
  void Note(const std::string& s) { trace->push_back(s); }
};

// Initialisation takes 0.1 s and loading another 0.5 s, so a video is ready 0.6 s after Init, the
// time Ready runs.
AdConfig FastConfig() {
  AdConfig c;
  c.initDelay = 0.1f;
  c.rewarded.loadDelay = 0.5f;
  c.rewarded.duration = 1.0f;
  c.interstitial.loadDelay = 0.5f;
  c.interstitial.duration = 1.0f;
  c.bannerDelay = 0.2f;
  return c;
}

class AdServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Log::SetEcho(false); }

  AdService& Install(AdConfig config = FastConfig()) {
    // The world owns the service; the fixture keeps a plain pointer to it. The service gets the
    // world's clock, so its delays pass in game time.
    ads = &world.AddSystem(std::make_unique<AdService>(world.time(), std::move(config)));
    return *ads;
  }
  Listener& MakeListener(const std::string& name = "listener") {
    Listener& l = world.CreateObject(name).AddComponent<Listener>();
    l.trace = &trace;
    return l;
  }
  // Every ad event and the result, noted in the order they arrive.
  void Observe(Listener& l) {
    ads->rewardedVideoShown.Add(l, "Shown", [&l] { l.Note("shown"); });
    ads->rewardedVideoClosed.Add(l, "Closed", [&l] { l.Note("closed"); });
    ads->interstitialShown.Add(l, "InterShown", [&l] { l.Note("inter-shown"); });
    ads->rewardedVideoLoaded.Add(l, "Loaded", [&l](std::string p) { l.Note("loaded " + p); });
    ads->rewardedVideoFailed.Add(
        l, "Failed", [&l](std::string p, std::string e) { l.Note("load-failed " + p + " " + e); });
    ads->network.impressionTracked.Add(l, "Impression", [&l](const game::ImpressionRecord* r) {
      // The record may be null, which is noted as "none".
      l.Note("impression " + (r ? r->adUnit : std::string("none")));
    });
    ads->SetRewardedResultCallback(l, [&l](RewardedResult r) {
      l.Note(std::string("result ") + game::RewardedResultName(r));
    });
  }
  void Run(float seconds) {
    // The small margin stops float rounding from adding a frame: Run(0.3f) makes 6 steps of 0.05
    // s.
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f)
      world.Frame(0.05f);
  }
  // Initialises, lets the rewarded video load and forgets the start-up events.
  void Ready() {
    ads->Init("4d2e9a61c");
    Run(0.6f);
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    trace.clear();
  }

  // Declared before the world, so it outlives the listeners that point to it.
  std::vector<std::string> trace;
  eng::MemoryStore store;
  eng::World world{store};
  AdService* ads = nullptr;
};

TEST_F(AdServiceTest, QueriesAnswerBeforeInitialisationAndAdsLoadAfterTheirDelays) {
  Install();
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
  EXPECT_FALSE(ads->IsInterstitialReady());
  Listener& l = MakeListener();
  Observe(l);
  ads->sdkInitialized.Add(l, "OnSdkInit", [&l] { l.Note("sdk"); });
  ads->Init("4d2e9a61c");
  ads->Init("4d2e9a61c");  // a second ad manager: no second start
  // At 0.3 s initialisation (0.1 s) is over but loading (0.5 s more) is not; the next 0.3 s
  // completes it.
  Run(0.3f);
  EXPECT_EQ(trace, (std::vector<std::string>{"sdk"}));
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
  Run(0.3f);
  EXPECT_EQ(trace, (std::vector<std::string>{"sdk", "loaded DefaultRewardedVideo"}));
  EXPECT_TRUE(ads->IsRewardedVideoAvailable());
  EXPECT_TRUE(ads->IsInterstitialReady());
  EXPECT_EQ(ads->appKey(), "4d2e9a61c");
  // The counter records requests, the ignored second one included.
  EXPECT_EQ(ads->calls().init, 2);
}

TEST_F(AdServiceTest, FinishedVideoRewardsThenClosesThenReportsAndLoadsAgain) {
  Install();
  Listener& l = MakeListener();
  Observe(l);
  Ready();
  ads->ShowRewardedVideo();
  // The loaded video is used up as soon as it is shown, not when it ends.
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
  EXPECT_EQ(ads->showing(), AdService::Showing::rewarded);
  // The video lasts 1 s: 0.9 s falls short of its end and a further 0.2 s passes it. The "shown"
  // event belongs to the end of a watched video, not to its start.
  Run(0.9f);
  EXPECT_TRUE(trace.empty());  // still on screen
  Run(0.2f);
  EXPECT_EQ(trace, (std::vector<std::string>{"shown", "closed", "result finished",
                                             "impression rewarded_video"}));
  trace.clear();
  // Loading starts again when the video closes, so its 0.5 s are over by now.
  Run(0.5f);
  EXPECT_EQ(trace, (std::vector<std::string>{"loaded DefaultRewardedVideo"}));
}

TEST_F(AdServiceTest, OutcomesOfARewardedVideo) {
  // The outcome is used only when setNext is true. A skipped video closes and counts as an
  // impression but sends no "shown"; a failed or unavailable one gives just the result.
  struct Case {
    const char* name;
    AdAvailability availability;
    bool setNext;
    RewardedResult outcome;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"skipped",
       AdAvailability::reload,
       true,
       RewardedResult::skipped,
       {"closed", "result skipped", "impression rewarded_video"}},
      {"failed to play", AdAvailability::reload, true, RewardedResult::failed, {"result failed"}},
      {"none available", AdAvailability::never, false, RewardedResult::finished, {"result failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    // A world per case keeps a video or outcome left from one case out of the next.
    eng::MemoryStore caseStore;
    eng::World caseWorld{caseStore};
    AdConfig config = FastConfig();
    config.rewarded.availability = c.availability;
    auto& a = caseWorld.AddSystem(std::make_unique<AdService>(caseWorld.time(), config));
    Listener& l = caseWorld.CreateObject("l").AddComponent<Listener>();
    l.trace = &trace;
    // Load events are not observed here, so the load failure of the "none available" case stays
    // out of its trace.
    a.rewardedVideoShown.Add(l, "Shown", [&l] { l.Note("shown"); });
    a.rewardedVideoClosed.Add(l, "Closed", [&l] { l.Note("closed"); });
    a.network.impressionTracked.Add(l, "Impression", [&l](const game::ImpressionRecord* r) {
      l.Note("impression " + r->adUnit);
    });
    a.SetRewardedResultCallback(l, [&l](RewardedResult r) {
      l.Note(std::string("result ") + game::RewardedResultName(r));
    });
    a.Init("k");
    // 12 frames of 0.05 s are the 0.6 s needed to initialise and load.
    for (int i = 0; i < 12; ++i)
      caseWorld.Frame(0.05f);
    if (c.setNext) a.SetNextRewardedOutcome(c.outcome);
    a.ShowRewardedVideo();
    // 1.5 s, longer than the 1 s video, so its closing events have arrived.
    for (int i = 0; i < 30; ++i)
      caseWorld.Frame(0.05f);
    EXPECT_EQ(trace, c.expected);
  }
}

TEST_F(AdServiceTest, ClosingTheAdEndsItNowAndEventsWaitForTheEndOfTheFrame) {
  Install();
  Listener& l = MakeListener();
  Observe(l);
  Ready();
  ads->ShowRewardedVideo();
  // Closing early still counts as finished, since no other outcome was set. The state changes at
  // once; only the events wait.
  EXPECT_TRUE(ads->CloseCurrentAd());
  EXPECT_TRUE(trace.empty());  // queued until the end of the next frame
  EXPECT_EQ(ads->showing(), AdService::Showing::none);
  world.Frame(0.01f);
  EXPECT_EQ(trace, (std::vector<std::string>{"shown", "closed", "result finished",
                                             "impression rewarded_video"}));
  // False, because no ad is on screen any more.
  EXPECT_FALSE(ads->CloseCurrentAd());
}

TEST_F(AdServiceTest, AHandlerAddedTwiceRunsTwiceAndARemovalTakesOneAway) {
  Install();
  Listener& l = MakeListener();
  int rewards = 0;
  // Handlers are identified by listener and name, but equal pairs are not merged.
  ads->rewardedVideoShown.Add(l, "OnSuccess", [&] { ++rewards; });
  ads->rewardedVideoShown.Add(l, "OnSuccess", [&] { ++rewards; });
  Ready();
  ads->ShowRewardedVideo();
  ads->CloseCurrentAd();
  world.Frame(0.01f);
  EXPECT_EQ(rewards, 2);

  EXPECT_TRUE(ads->rewardedVideoShown.Remove(l, "OnSuccess"));
  // The next video needs its 0.5 s to load before it can be shown.
  Run(0.6f);
  ads->ShowRewardedVideo();
  ads->CloseCurrentAd();
  world.Frame(0.01f);
  // The first video added 2 and the second, with one handler left, added 1.
  EXPECT_EQ(rewards, 3);
}

TEST_F(AdServiceTest, NothingReachesADestroyedComponent) {
  Install();
  Listener& gone = MakeListener("gone");
  Observe(gone);
  Ready();
  ads->ShowRewardedVideo();
  // Destroyed while the video is on screen, with its events still to come. The handlers hold a
  // reference to the listener, so a late call would reach a dead object.
  world.Destroy(gone.object());
  Run(1.2f);
  EXPECT_TRUE(trace.empty());
}

// Unlike the events, which keep a list of handlers, the result has one slot, and the later owner
// takes it over.
TEST_F(AdServiceTest, TheResultCallbackSlotIsReplacedBySet) {
  Install();
  Listener& first = MakeListener("first");
  Listener& second = MakeListener("second");
  ads->SetRewardedResultCallback(first, [&](RewardedResult) { first.Note("first"); });
  ads->SetRewardedResultCallback(second, [&](RewardedResult) { second.Note("second"); });
  Ready();
  ads->ShowRewardedVideo();
  Run(1.1f);
  EXPECT_EQ(trace, (std::vector<std::string>{"second"}));
}

TEST_F(AdServiceTest, InterstitialShowsAtOnceAndLoadsOnlyOnceWhenSoConfigured) {
  AdConfig config = FastConfig();
  config.interstitial.availability = AdAvailability::once;
  Install(config);
  Listener& l = MakeListener();
  Observe(l);
  Ready();
  ASSERT_TRUE(ads->IsInterstitialReady());
  ads->ShowInterstitial();
  world.Frame(0.01f);
  // An interstitial reports "shown" at its start, whereas a rewarded video does so at its end.
  EXPECT_EQ(trace, (std::vector<std::string>{"inter-shown"}));
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());  // nothing else while one is on screen
  // The impression follows once the 1 s interstitial is over.
  Run(1.0f);
  EXPECT_EQ(trace, (std::vector<std::string>{"inter-shown", "impression interstitial"}));
  // Four times the load delay; with availability "once" no second load follows.
  Run(2.0f);
  EXPECT_FALSE(ads->IsInterstitialReady());
  // A scenario can bring it back.
  ads->SetInterstitialAvailability(AdAvailability::reload, 0.0f);
  // With a delay of 0 a single frame is enough to load it.
  world.Frame(0.01f);
  EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST_F(AdServiceTest, BannerRequestsAreAbsorbedWhileOneIsPendingOrLoaded) {
  Install();
  Listener& l = MakeListener();
  ads->bannerLoaded.Add(l, "BannerReady", [&] {
    l.Note("banner");
    // Unless a request is absorbed while a banner is loaded, this one would bring another event
    // and the two would go on without end.
    ads->LoadBanner();  // the ad manager asks again on every banner-loaded event
  });
  ads->network.bannerLoaded.Add(l, "BannerReadyToShown", [&] {
    l.Note("network banner");
    ads->ShowBanner();
  });
  ads->Init("k");
  // Init has only begun here, and its 0.1 s is not over; a request is accepted from the call to
  // Init onwards.
  ads->LoadBanner();
  ads->LoadBanner();
  Run(2.0f);
  EXPECT_EQ(trace, (std::vector<std::string>{"banner", "network banner"}));
  EXPECT_TRUE(ads->bannerShown());
  // Two direct requests and one from the handler; absorbed requests are counted too.
  EXPECT_EQ(ads->calls().loadBanner, 3);
}

TEST_F(AdServiceTest, AFailingBannerReportsItsError) {
  AdConfig config = FastConfig();
  config.bannerLoads = false;
  config.bannerError = "no fill today";
  Install(config);
  Listener& l = MakeListener();
  ads->bannerFailed.Add(l, "BannerFailed", [&](std::string e) { l.Note(e); });
  // The two requests fail for different reasons: this one because Init was not called, the later
  // one with the configured error after its delay.
  ads->LoadBanner();  // before initialisation
  ads->Init("k");
  ads->LoadBanner();
  Run(0.5f);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"the ad service is not initialised", "no fill today"}));
}

TEST_F(AdServiceTest, NeverAvailableRewardedReportsALoadFailure) {
  AdConfig config = FastConfig();
  config.rewarded.availability = AdAvailability::never;
  Install(config);
  Listener& l = MakeListener();
  Observe(l);
  ads->Init("k");
  Run(1.0f);
  // One failure in a whole second: the load is not tried again and again.
  EXPECT_EQ(trace, (std::vector<std::string>{"load-failed DefaultRewardedVideo no fill"}));
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
}

TEST(AdConfigTest, FileValuesOverDefaultsAndInvalidFilesFallBack) {
  AdConfig c;
  // Apply returns an empty string on success and otherwise a message. Keys left out keep their
  // values, and a null revenue clears it.
  EXPECT_EQ(c.Apply(nlohmann::json::parse(R"({"init_delay": 0, "rewarded": {"availability":
      "once", "outcome": "skipped", "duration": 2}, "impression": {"revenue": null}})")),
            "");
  EXPECT_EQ(c.initDelay, 0.0f);
  EXPECT_EQ(c.rewarded.availability, AdAvailability::once);
  EXPECT_EQ(c.rewardedOutcome, RewardedResult::skipped);
  EXPECT_EQ(c.rewarded.duration, 2.0f);
  EXPECT_FALSE(c.impressionRevenue.has_value());
  EXPECT_EQ(c.interstitial.duration, AdConfig{}.interstitial.duration);

  AdConfig d;
  // The delay of 2 is valid, but the outcome is a number where a name belongs, so the whole file
  // is refused.
  EXPECT_NE(d.Apply(nlohmann::json::parse(R"({"init_delay": 2, "rewarded": {"outcome": 3}})")), "");
  EXPECT_EQ(d.initDelay, AdConfig{}.initDelay);  // nothing applied from a bad file
  // Seconds a float cannot hold are rejected, not narrowed to infinity.
  for (const char* far : {R"({"init_delay": 1e300})", R"({"banner": {"load_delay": 1e39}})"}) {
    EXPECT_NE(d.Apply(nlohmann::json::parse(far)).find("number of seconds"), std::string::npos)
        << far;
  }

  eng::LogCapture log;
  const AdConfig shipped = AdConfig::Load(TAPDRIVE_ASSETS_DIR "/ad-config.example.json");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(shipped.rewarded.placement, AdConfig{}.rewarded.placement);
  // A file that cannot be read is logged by its path and leaves the defaults in force.
  const AdConfig missing = AdConfig::Load("/nonexistent/ad-config.json");
  EXPECT_TRUE(log.Contains("/nonexistent/ad-config.json"));
  EXPECT_EQ(missing.rewarded.loadDelay, AdConfig{}.rewarded.loadDelay);
}

}  // namespace
