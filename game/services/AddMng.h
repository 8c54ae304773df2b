#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/services/AdTypes.h"

namespace game {

class AdService;

// The one component that drives the ad service as a whole: initialisation with the
// application key, the banner, the interstitial timer, the store-review marker and the
// outcome of every rewarded video. The rewarded offers call the ad service themselves.
class AddMng : public eng::ComponentOf<AddMng> {
 public:
  // Built-in application key. Left out of Reflect so that state dumps never show it.
  std::string _appKey = "4d2e9a61c";
  bool intersititalReady = false;
  bool rewardedReady = false;
  float firstInterTime = 0.0f;
  float nextInterTime = 0.0f;
  float firstRequestTime = 0.0f;
  float nextRequestTime = 0.0f;
  eng::RoutineHandle lastInterShowRoutine;
  bool firstInter = false;
  bool bannerloaded = false;
  float interTimer = 0.0f;

  void OnCreate() override;
  void Reflect(eng::FieldVisitor& v) override;

  void BannerReady();
  void BannerReadyToShown();
  void BannerFailed(const std::string& errorMessage);
  void OnSdkInit();
  void RewardedAdResultCallback(RewardedResult result);
  void IntersititialAddLoaded(const std::string& placement);
  void RewardedAddLoaded(const std::string& placement);
  void RewardedAddFailedToLoad(const std::string& placement, const std::string& error);
  void ShowIntersititalAdd();
  void ShowRewardedAdd();

 private:
  AdService& Ads() const;
  eng::Routine loadBanner();
  eng::Routine RequestReview(float delay);
  eng::Routine ShowIntersititialAfter(float delay);
  void RestartInterstitialPeriod();
  void SubscribeBannerEvents(AdService& ads);
};

}  // namespace game
