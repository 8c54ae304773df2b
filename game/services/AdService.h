#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/ReusedList.h"
#include "engine/core/Time.h"
#include "game/services/AdConfig.h"
#include "game/services/MediationNetwork.h"

namespace eng {
class Component;
}

namespace game {

// The publisher's ad service over a simulated mediation network. Every query answers at any
// time; events and the rewarded-result callback are queued and delivered between frames
// (EndFrame), never to a destroyed component. Behaviour comes from AdConfig and the scenario
// commands; a shown ad completes after its duration of game time unless closed first.
class AdService : public eng::FrameSystem {
 public:
  enum class Showing { none, rewarded, interstitial };
  using ResultHandler = std::function<void(RewardedResult)>;

  explicit AdService(const eng::GameTime& clock, AdConfig config = {});

  // Operations the game calls.
  void Init(const std::string& appKey);
  // A single slot, replaced by each call; a destroyed owner is never called.
  void SetRewardedResultCallback(const eng::Component& owner, ResultHandler handler);
  void SetRewardedResultCallback(ResultHandler handler);
  bool IsInterstitialReady() const;
  void ShowInterstitial();
  bool IsRewardedVideoAvailable() const;
  void ShowRewardedVideo();
  void LoadBanner();
  void ShowBanner();

  // Events of the ad service.
  eng::Event<> sdkInitialized;
  eng::Event<> bannerLoaded;
  eng::Event<const std::string&> bannerFailed;        // error text
  eng::Event<const std::string&> interstitialLoaded;  // placement
  eng::Event<> interstitialShown;
  eng::Event<const std::string&> rewardedVideoLoaded;                      // placement
  eng::Event<const std::string&, const std::string&> rewardedVideoFailed;  // placement, error
  eng::Event<> rewardedVideoShown;  // the moment of the reward
  eng::Event<> rewardedVideoClosed;
  MediationNetwork network;

  // Control, for the configuration, the scenario commands and the ad panel of the window.
  void SetRewardedAvailability(AdAvailability availability, std::optional<float> loadDelay = {});
  void SetInterstitialAvailability(AdAvailability availability,
                                   std::optional<float> loadDelay = {});
  // Applies to the next rewarded video only, then the configured outcome returns.
  void SetNextRewardedOutcome(RewardedResult outcome);
  // Ends the ad on screen now, with its planned outcome unless one is given; false when none.
  bool CloseCurrentAd(std::optional<RewardedResult> outcome = {});
  void RaiseBannerLoaded();
  void RaiseNetworkBannerLoaded();
  void RaiseBannerFailed(const std::string& error);
  void RaiseImpression(std::optional<ImpressionRecord> record);

  Showing showing() const { return showing_; }
  // Seconds of game time until the ad on screen ends by itself; 0 when none.
  double secondsLeft() const;
  bool initialised() const { return initialised_; }
  const std::string& appKey() const { return appKey_; }
  bool bannerShown() const { return bannerShown_; }
  const AdConfig& config() const { return config_; }

  // How often each operation was called, for tests and scenario checks.
  struct Calls {
    int init = 0;
    int loadBanner = 0;
    int showBanner = 0;
    int showInterstitial = 0;
    int showRewarded = 0;
  };
  const Calls& calls() const { return calls_; }

  void EndFrame(eng::World&) override;
  // The same work without a world, for tests: due loads and ends, then delivery.
  void Update();

 private:
  struct Unit {
    AdUnitConfig config;
    bool loaded = false;
    std::optional<double> loadAt;
  };
  struct Callback {
    ResultHandler fn;
    std::weak_ptr<const bool> life;
    bool owned = false;
  };
  // One event or the rewarded result, waiting for the delivery between frames. Kept in reused
  // lists, so queuing one copies its texts into strings that already hold as much.
  struct Delivery {
    enum class Kind {
      sdkInitialized,
      bannerLoaded,
      networkBannerLoaded,
      bannerFailed,
      interstitialLoaded,
      interstitialShown,
      rewardedVideoLoaded,
      rewardedVideoFailed,
      rewardedVideoShown,
      rewardedVideoClosed,
      result,
      impression,
    };
    Kind kind = Kind::sdkInitialized;
    std::string text;   // the placement or the error
    std::string error;  // a failed load's error, with the placement in `text`
    RewardedResult result = RewardedResult::failed;
    bool hasImpression = false;
    ImpressionRecord impression;
  };

  double now() const { return clock_.time; }
  void ScheduleLoad(Unit& unit);
  void SetAvailability(Unit& unit, Showing kind, AdAvailability availability,
                       std::optional<float> loadDelay);
  void FinishLoad(Unit& unit, Showing kind);
  void Complete(RewardedResult outcome);
  void QueueResult(RewardedResult result);
  Delivery& Queue(Delivery::Kind kind);
  void Queue(Delivery::Kind kind, const std::string& text);
  void QueueImpression(const char* adUnit);
  void Deliver();
  void Send(const Delivery& d);

  const eng::GameTime& clock_;
  AdConfig config_;
  Unit rewarded_;
  Unit interstitial_;
  bool initialised_ = false;
  std::string appKey_;
  std::optional<double> sdkReadyAt_;
  std::optional<double> bannerLoadAt_;
  bool bannerLoaded_ = false;
  bool bannerShown_ = false;
  Showing showing_ = Showing::none;
  double showEndsAt_ = 0.0;
  RewardedResult plannedOutcome_ = RewardedResult::finished;
  std::optional<RewardedResult> nextOutcome_;
  Callback callback_;
  Calls calls_;
  // Swapped each delivery, so steady frames allocate nothing.
  eng::ReusedList<Delivery> queue_;
  eng::ReusedList<Delivery> delivering_;
};

}  // namespace game
