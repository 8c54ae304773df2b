/*
 * Connects the game to the ad service: it attempts interstitials on a repeating timer, keeps
 * asking for a banner until one is up, and reports rewarded results to analytics. OnCreate reads
 * the delays, initialises the service, registers the handlers and then starts the routines that
 * drive the timed work. The service answers through those handlers between frames. A rewarded
 * video shown from here pushes the next interstitial back, and bannerloaded, set by a handler,
 * ends the banner routine.
 */
#include "game/services/AddMng.h"

#include "engine/core/Checked.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/flow/SavedState.h"
#include "game/services/AdService.h"
#include "game/services/AppAnalytics.h"
#include "game/services/EventNames.h"
#include "game/services/EventParameters.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/RemoteSettings.h"

namespace game {
namespace {

constexpr float kBannerRetrySeconds = 5.0f;

}  // namespace

void AddMng::Reflect(eng::FieldVisitor& v) {
  v("intersititalReady", intersititalReady)("rewardedReady", rewardedReady)(
      "firstInterTime", firstInterTime)("nextInterTime", nextInterTime)(
      "firstRequestTime", firstRequestTime)("nextRequestTime", nextRequestTime)(
      "firstInter", firstInter)("bannerloaded", bannerloaded)("interTimer", interTimer);
}

AdService& AddMng::Ads() const {
  return world().RequireSystem<AdService>();
}

void AddMng::OnCreate() {
  firstInter = true;

  const RemoteSettings& remote = world().RequireSystem<RemoteSettings>();
  firstInterTime = remote.Get(remote::firstIntersititialAdDelay);
  nextInterTime = remote.Get(remote::nextIntersititialAdDelay);
  firstRequestTime = remote.Get(remote::firstRequestStoreReviewDelay);
  nextRequestTime = remote.Get(remote::nextRequestStoreReviewDelay);
  interTimer = firstInterTime;

  AdService& ads = Ads();
  // Init only sets times and logs, so the handlers added below are in place before the next
  // delivery.
  ads.Init(_appKey);
  ads.SetRewardedResultCallback(*this, [this](RewardedResult r) { RewardedAdResultCallback(r); });

  ads.sdkInitialized.Add(*this, "OnSdkInit", [this] { OnSdkInit(); });
  ads.interstitialLoaded.Add(*this, "IntersititialAddLoaded",
                             [this](const std::string& p) { IntersititialAddLoaded(p); });
  ads.rewardedVideoFailed.Add(
      *this, "RewardedAddFailedToLoad",
      [this](const std::string& p, const std::string& e) { RewardedAddFailedToLoad(p, e); });
  ads.rewardedVideoLoaded.Add(*this, "RewardedAddLoaded",
                              [this](const std::string& p) { RewardedAddLoaded(p); });
  ads.network.bannerLoaded.Add(*this, "BannerReadyToShown", [this] { BannerReadyToShown(); });
  SubscribeBannerEvents(ads);

  lastInterShowRoutine = StartRoutine(ShowIntersititialAfter(firstInterTime));
  if (Read(world().store(), saved::request) == 0) StartRoutine(RequestReview(firstRequestTime));
  StartRoutine(loadBanner());
}

void AddMng::SubscribeBannerEvents(AdService& ads) {
  ads.bannerLoaded.Add(*this, "BannerReady", [this] { BannerReady(); });
  ads.bannerFailed.Add(*this, "BannerFailed",
                       [this](const std::string& error) { BannerFailed(error); });
}

void AddMng::OnSdkInit() {
  eng::Log::Write("Kv_Advertisements_Initilized");
  // A second registration: from now on every banner event reaches these handlers twice.
  SubscribeBannerEvents(Ads());
}

// Started at 0, it asks at 5; with a banner delay of 1 the banner is up at about 6, and the round
// at 10 asks once more, which the service ignores, and then ends.
eng::Routine AddMng::loadBanner() {
  // One routine that repeats its step, the same as a fresh copy per round.
  return eng::Routine().WaitSeconds(kBannerRetrySeconds).Then([this] {
    Ads().LoadBanner();
    if (bannerloaded) return eng::Wait::Done();
    return eng::Wait::Seconds(kBannerRetrySeconds).Again();
  });
}

void AddMng::BannerReady() {
  // After a normal load the service already holds the banner and ignores this; after
  // RaiseBannerLoaded alone it may hold none, and then this starts a load.
  Ads().LoadBanner();
  eng::Log::Write("BanerReady");
}

void AddMng::BannerReadyToShown() {
  Ads().ShowBanner();
  bannerloaded = true;
  eng::Log::Write("BanerShowing");
}

void AddMng::BannerFailed(const std::string& errorMessage) {
  eng::Log::Write("Banner Failed" + errorMessage);
}

// Once the delay has passed this only stores 1 for saved::request, which OnCreate checks, so a
// later start with that stored value skips the routine.
eng::Routine AddMng::RequestReview(float delay) {
  return eng::Routine().WaitSeconds(delay).Do(
      [this] { Write(world().store(), saved::request, 1); });
}

eng::Routine AddMng::ShowIntersititialAfter(float delay) {
  return eng::Routine()
      .Do([] { eng::Log::Write("Inter_CoroutineStarted"); })
      .WaitSeconds(delay)
      .Then([this] {
        // Each round continues in this routine instead of a fresh copy, so its handle stays
        // the pending timer and a period of 0 (an attempt every frame) allocates nothing.
        eng::Log::Write("Inter_CoroutineStarted");
        ShowIntersititalAdd();
        // nextInterTime is read anew in each round: a first delay of 30 and a next one of 60 give
        // attempts at about 30, 90 and 150.
        return eng::Wait::Seconds(nextInterTime).Again();
      });
}

void AddMng::RestartInterstitialPeriod() {
  // Stop the pending timer first, or two routines would make attempts side by side.
  if (lastInterShowRoutine.valid()) StopRoutine(lastInterShowRoutine);
  lastInterShowRoutine = StartRoutine(ShowIntersititialAfter(nextInterTime));
}

void AddMng::ShowIntersititalAdd() {
  AdService& ads = Ads();
  // An attempt with no interstitial loaded, or with another ad on screen, is dropped; the next
  // comes after a full period.
  if (ads.IsInterstitialReady()) ads.ShowInterstitial();
}

void AddMng::ShowRewardedAdd() {
  AdService& ads = Ads();
  if (!ads.IsRewardedVideoAvailable()) return;
  ads.ShowRewardedVideo();
  RestartInterstitialPeriod();
}

void AddMng::RewardedAdResultCallback(RewardedResult result) {
  const char* name = nullptr;
  switch (result) {
    case RewardedResult::failed:
      name = "rw_failed";
      break;
    case RewardedResult::skipped:
      name = "rw_skipped";
      break;
    case RewardedResult::finished:
      world().RequireSystem<AppAnalytics>().LogEvent(event::kWatchRewarded);
      // A second restart, after the one at the show: with a period of 60, a video shown at 100 and
      // finished at 105 moves the next attempt from 160 to 165.
      RestartInterstitialPeriod();
      return;
  }
  if (!name) return;
  EventParameters params;
  params.Add("source", "any_rewarded_ad");
  world().RequireSystem<PublisherAnalytics>().CustomEvent(
      name, Read(world().store(), saved::fakeLevelNumber), params);
}

void AddMng::IntersititialAddLoaded(const std::string&) {}

void AddMng::RewardedAddLoaded(const std::string&) {
  rewardedReady = true;
}

void AddMng::RewardedAddFailedToLoad(const std::string&, const std::string&) {
  rewardedReady = false;
}

}  // namespace game
