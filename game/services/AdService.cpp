/*
 * Simulates ad loading and showing with deadlines compared against the game clock. Operations
 * change state at once and set times or append deliveries; Update then finishes due loads, ends an
 * ad whose time is up, and sends the queued events in order. The rewarded and interstitial units
 * each move from a pending load to loaded to showing, and showing_ lets one ad be on screen at a
 * time, blocking both kinds. Init must come first for loads to start. Handlers run during
 * delivery, so a caller has returned from its operation before its events arrive.
 */
#include "game/services/AdService.h"

#include <algorithm>

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace game {
namespace {

constexpr const char* kRewardedUnit = "rewarded_video";
constexpr const char* kInterstitialUnit = "interstitial";
constexpr const char* kBannerUnit = "banner";

}  // namespace

// The clock is held by reference and must outlive the service. Each unit gets its own copy of its
// settings, so later availability changes do not show in config().
AdService::AdService(const eng::GameTime& clock, AdConfig config)
    : clock_(clock), config_(std::move(config)) {
  rewarded_.config = config_.rewarded;
  interstitial_.config = config_.interstitial;
  plannedOutcome_ = config_.rewardedOutcome;
}

void AdService::Init(const std::string& appKey) {
  ++calls_.init;
  // Each ad manager initialises again; the service starts once and keeps its state.
  if (initialised_) {
    if (appKey != appKey_) eng::Log::Write("ad service: initialised again with another key");
    return;
  }
  if (appKey.empty()) eng::Log::Write("ad service: initialised without an application key");
  initialised_ = true;
  appKey_ = appKey;
  // Starting the service and loading run side by side: with the defaults, initialised at 10, the
  // service reports ready at 11, the rewarded video loads at 12 and the interstitial at 13, each
  // at the first Update at or after that time.
  sdkReadyAt_ = now() + config_.initDelay;
  ScheduleLoad(rewarded_);
  ScheduleLoad(interstitial_);
  eng::Log::Write("ad service: initialising");
}

void AdService::SetRewardedResultCallback(const eng::Component& owner, ResultHandler handler) {
  callback_ = Callback{std::move(handler), owner.LifeToken(), true};
}

void AdService::SetRewardedResultCallback(ResultHandler handler) {
  callback_ = Callback{std::move(handler), {}, false};
}

bool AdService::IsInterstitialReady() const {
  return interstitial_.loaded && showing_ == Showing::none;
}

bool AdService::IsRewardedVideoAvailable() const {
  return rewarded_.loaded && showing_ == Showing::none;
}

void AdService::ShowInterstitial() {
  ++calls_.showInterstitial;
  if (!IsInterstitialReady()) {
    eng::Log::Write("ad service: no interstitial ready to show");
    return;
  }
  interstitial_.loaded = false;
  showing_ = Showing::interstitial;
  showEndsAt_ = now() + interstitial_.config.duration;
  Queue(Delivery::Kind::interstitialShown);
}

// A call while another ad is up is dropped without a result, and a forced next outcome stays for a
// later call. Otherwise the outcome is used up here, even if no video is loaded.
void AdService::ShowRewardedVideo() {
  ++calls_.showRewarded;
  if (showing_ != Showing::none) {
    eng::Log::Write("ad service: an ad is already on screen");
    return;
  }
  const RewardedResult outcome = nextOutcome_.value_or(config_.rewardedOutcome);
  nextOutcome_.reset();
  if (!rewarded_.loaded) {
    eng::Log::Write("ad service: no rewarded video available to show");
    QueueResult(RewardedResult::failed);
    return;
  }
  rewarded_.loaded = false;
  if (outcome == RewardedResult::failed) {
    // The video could not be played: nothing is shown or closed, only the result comes.
    QueueResult(RewardedResult::failed);
    if (rewarded_.config.availability == AdAvailability::reload) ScheduleLoad(rewarded_);
    return;
  }
  // No shown event is queued here, unlike for an interstitial: for a rewarded video it marks the
  // reward and comes from Complete.
  showing_ = Showing::rewarded;
  plannedOutcome_ = outcome;
  showEndsAt_ = now() + rewarded_.config.duration;
}

void AdService::LoadBanner() {
  ++calls_.loadBanner;
  if (!initialised_) {
    Queue(Delivery::Kind::bannerFailed, "the ad service is not initialised");
    return;
  }
  // A loaded banner is kept and a pending request absorbs new ones: the ad manager asks again
  // on every banner-loaded event, and answering each would multiply requests without end.
  if (bannerLoaded_ || bannerLoadAt_) return;
  bannerLoadAt_ = now() + config_.bannerDelay;
}

void AdService::ShowBanner() {
  ++calls_.showBanner;
  // bannerShown_ is never set back, so repeated calls are counted but add one impression in total.
  if (!bannerLoaded_ || bannerShown_) return;
  bannerShown_ = true;
  QueueImpression(kBannerUnit);
}

void AdService::SetRewardedAvailability(AdAvailability availability,
                                        std::optional<float> loadDelay) {
  SetAvailability(rewarded_, Showing::rewarded, availability, loadDelay);
}

void AdService::SetInterstitialAvailability(AdAvailability availability,
                                            std::optional<float> loadDelay) {
  SetAvailability(interstitial_, Showing::interstitial, availability, loadDelay);
}

// Changes the unit's own copy of the settings. "never" drops a loaded ad and a pending load but
// leaves an ad on screen to finish; with another value a pending load starts its delay again from
// now, and a loaded ad stays loaded.
void AdService::SetAvailability(Unit& unit, Showing kind, AdAvailability availability,
                                std::optional<float> loadDelay) {
  unit.config.availability = availability;
  if (loadDelay) unit.config.loadDelay = std::max(0.0f, *loadDelay);
  if (availability == AdAvailability::never) {
    unit.loaded = false;
    unit.loadAt.reset();
    return;
  }
  // Not loaded and not on screen: start loading now, as the network would on a new fill.
  if (initialised_ && !unit.loaded && showing_ != kind) ScheduleLoad(unit);
}

void AdService::SetNextRewardedOutcome(RewardedResult outcome) {
  nextOutcome_ = outcome;
}

bool AdService::CloseCurrentAd(std::optional<RewardedResult> outcome) {
  if (showing_ == Showing::none) return false;
  Complete(outcome.value_or(plannedOutcome_));
  return true;
}

void AdService::RaiseBannerLoaded() {
  Queue(Delivery::Kind::bannerLoaded);
}

// The flag is set before delivery, so a handler of this event can call ShowBanner, and a
// LoadBanner call in between is absorbed once the service is initialised.
void AdService::RaiseNetworkBannerLoaded() {
  bannerLoaded_ = true;
  Queue(Delivery::Kind::networkBannerLoaded);
}

void AdService::RaiseBannerFailed(const std::string& error) {
  Queue(Delivery::Kind::bannerFailed, error);
}

void AdService::RaiseImpression(std::optional<ImpressionRecord> record) {
  Delivery& d = Queue(Delivery::Kind::impression);
  d.hasImpression = record.has_value();
  if (record) d.impression = std::move(*record);
}

double AdService::secondsLeft() const {
  return showing_ == Showing::none ? 0.0 : std::max(0.0, showEndsAt_ - now());
}

void AdService::ScheduleLoad(Unit& unit) {
  unit.loadAt = now() + unit.config.loadDelay;
}

void AdService::FinishLoad(Unit& unit, Showing kind) {
  unit.loadAt.reset();
  const std::string& placement = unit.config.placement;
  // Reached with "never" from the configuration, where Init still schedules a load: a rewarded
  // video reports one failure, an interstitial fails silently, and neither is scheduled again
  // here.
  if (unit.config.availability == AdAvailability::never) {
    if (kind == Showing::rewarded) {
      Delivery& d = Queue(Delivery::Kind::rewardedVideoFailed);
      d.text.assign(placement);
      d.error.assign("no fill");
    }
    return;
  }
  unit.loaded = true;
  Queue(kind == Showing::rewarded ? Delivery::Kind::rewardedVideoLoaded
                                  : Delivery::Kind::interstitialLoaded,
        placement);
}

void AdService::Complete(RewardedResult outcome) {
  const Showing was = showing_;
  showing_ = Showing::none;
  if (was == Showing::rewarded) {
    // The reward comes first, then the close, then the result.
    if (outcome == RewardedResult::finished) {
      Queue(Delivery::Kind::rewardedVideoShown);
    }
    Queue(Delivery::Kind::rewardedVideoClosed);
    QueueResult(outcome);
    QueueImpression(kRewardedUnit);
    // The delay counts from the end of the ad: shown at 12 for 5 seconds and reloading in 2, it is
    // available again at about 19.
    if (rewarded_.config.availability == AdAvailability::reload) ScheduleLoad(rewarded_);
  } else if (was == Showing::interstitial) {
    QueueImpression(kInterstitialUnit);
    if (interstitial_.config.availability == AdAvailability::reload) ScheduleLoad(interstitial_);
  }
}

void AdService::QueueResult(RewardedResult result) {
  Queue(Delivery::Kind::result).result = result;
}

void AdService::QueueImpression(const char* adUnit) {
  Delivery& d = Queue(Delivery::Kind::impression);
  d.hasImpression = true;
  d.impression.adNetwork.assign(config_.impressionNetwork);
  d.impression.instanceName.assign(config_.impressionInstance);
  d.impression.adUnit.assign(adUnit);
  d.impression.revenue = config_.impressionRevenue;
}

AdService::Delivery& AdService::Queue(Delivery::Kind kind) {
  Delivery& d = queue_.Append();
  d.kind = kind;
  return d;
}

void AdService::Queue(Delivery::Kind kind, const std::string& text) {
  Queue(kind).text.assign(text);
}

void AdService::EndFrame(eng::World&) {
  Update();
}

// Loads are checked before the end of an ad, so a reload scheduled by Complete waits for the next
// Update even with a delay of 0. Deliver comes last and sends what these steps queued in the same
// call.
void AdService::Update() {
  const double t = now();
  if (sdkReadyAt_ && t >= *sdkReadyAt_) {
    sdkReadyAt_.reset();
    Queue(Delivery::Kind::sdkInitialized);
  }
  if (rewarded_.loadAt && t >= *rewarded_.loadAt) FinishLoad(rewarded_, Showing::rewarded);
  if (interstitial_.loadAt && t >= *interstitial_.loadAt) {
    FinishLoad(interstitial_, Showing::interstitial);
  }
  if (bannerLoadAt_ && t >= *bannerLoadAt_) {
    bannerLoadAt_.reset();
    if (config_.bannerLoads) {
      RaiseBannerLoaded();
      RaiseNetworkBannerLoaded();
    } else {
      RaiseBannerFailed(config_.bannerError);
    }
  }
  if (showing_ != Showing::none && t >= showEndsAt_) Complete(plannedOutcome_);
  Deliver();
}

void AdService::Deliver() {
  // Handlers may call operations that queue more; those go out at the next delivery.
  delivering_.swap(queue_);
  for (const Delivery& d : delivering_)
    Send(d);
  delivering_.clear();
}

void AdService::Send(const Delivery& d) {
  using Kind = Delivery::Kind;
  switch (d.kind) {
    case Kind::sdkInitialized:
      sdkInitialized.Invoke();
      break;
    case Kind::bannerLoaded:
      bannerLoaded.Invoke();
      break;
    case Kind::networkBannerLoaded:
      network.bannerLoaded.Invoke();
      break;
    case Kind::bannerFailed:
      bannerFailed.Invoke(d.text);
      break;
    case Kind::interstitialLoaded:
      interstitialLoaded.Invoke(d.text);
      break;
    case Kind::interstitialShown:
      interstitialShown.Invoke();
      break;
    case Kind::rewardedVideoLoaded:
      rewardedVideoLoaded.Invoke(d.text);
      break;
    case Kind::rewardedVideoFailed:
      rewardedVideoFailed.Invoke(d.text, d.error);
      break;
    case Kind::rewardedVideoShown:
      rewardedVideoShown.Invoke();
      break;
    case Kind::rewardedVideoClosed:
      rewardedVideoClosed.Invoke();
      break;
    case Kind::result: {
      // The slot is read at delivery, so the latest set callback gets the result.
      const Callback cb = callback_;
      // An unowned callback has an empty life token, which always counts as expired, so the token
      // is tested only when owned is set. cb is a copy, so the handler can set another callback
      // while it runs.
      if (!cb.fn || (cb.owned && cb.life.expired())) return;
      eng::RunGuarded("AdService rewarded-result callback", [&] { cb.fn(d.result); });
      break;
    }
    case Kind::impression:
      // The pointer refers to an entry cleared after this delivery, so a handler that keeps the
      // record must copy it.
      network.impressionTracked.Invoke(d.hasImpression ? &d.impression : nullptr);
      break;
  }
}

}  // namespace game
