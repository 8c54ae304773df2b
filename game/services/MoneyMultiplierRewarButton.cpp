#include "game/services/MoneyMultiplierRewarButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/SavedState.h"
#include "game/services/AdService.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/RemoteSettings.h"
#include "game/services/Sliderui.h"

namespace game {

namespace {

constexpr const char* kRewardHandler = "OnSuccess";
constexpr float kCheckTime = 2.0f;

void Report(eng::World& w, const char* event) {
  auto* analytics = w.GetSystem<PublisherAnalytics>();
  if (!analytics) return;
  analytics->CustomEvent(event, Read(w.store(), saved::fakeLevelNumber),
                         EventParameters().Add("source", "income_multiplier"));
}

}  // namespace

void MoneyMultiplierRewarButton::Reflect(eng::FieldVisitor& v) {
  v("slider", slider)("duration", duration)("durationtext", durationtext)(
      "incomeMultplierText", incomeMultplierText)("incomeMultiplier", incomeMultiplier)(
      "multiplied", multiplied)("clm", clm)("checkTime", checkTime);
}

eng::Button& MoneyMultiplierRewarButton::Button() const {
  return eng::Deref(object().GetComponent<eng::Button>(), "Button of the income booster");
}

AdService& MoneyMultiplierRewarButton::Ads() const {
  return eng::Deref(world().GetSystem<AdService>(), "AdService");
}

void MoneyMultiplierRewarButton::OnCreate() {
  eng::World& w = world();
  checkTime = kCheckTime;
  const RemoteSettings* remote = w.GetSystem<RemoteSettings>();
  incomeMultiplier = remote ? remote->GetFloat("income_multiplier", 0.0f) : 0.0f;
  duration = remote ? remote->GetFloat("income_multiplier_duration", 0.0f) : 0.0f;
  durationtext->text = "(" + eng::FormatPlain(duration) + "sc)";
  incomeMultplierText->text = eng::FormatPlain(incomeMultiplier) + "X";
  slider->SetActive(false);
  clm = w.FindObjectOfType<CarLevelManager>();
  Button().interactable = false;
  AdService& ads = Ads();
  ads.rewardedVideoLoaded.Add(*this, "OnRewardReady",
                              [this](const std::string& p) { OnRewardReady(p); });
  ads.sdkInitialized.Add(*this, "StartCheckRewarded", [this] { StartCheckRewarded(); });
  StartRoutine(CheckRewardedReady(checkTime));
}

void MoneyMultiplierRewarButton::StartCheckRewarded() {}

eng::Routine MoneyMultiplierRewarButton::CheckRewardedReady(float f) {
  eng::Routine r;
  r.WaitSeconds(f).Then([this, f] {
    if (!Ads().IsRewardedVideoAvailable()) {
      Button().interactable = false;
    } else if (!multiplied) {
      Button().interactable = true;
    }
    return eng::Wait::Seconds(f).Again();
  });
  return r;
}

void MoneyMultiplierRewarButton::OnRewardReady(const std::string&) {
  if (!multiplied) Button().interactable = true;
}

void MoneyMultiplierRewarButton::AddEventToSuccessReward() {
  Report(world(), "rw_tapped");
  AdService& ads = Ads();
  ads.rewardedVideoShown.Add(*this, kRewardHandler, [this] { OnSuccess(); });
  ads.ShowRewardedVideo();
}

void MoneyMultiplierRewarButton::OnSuccess() {
  Report(world(), "rw_successful");
  // The bar's enable hook restarts its countdown from the length it holds now.
  slider->SetActive(true);
  eng::Deref(slider->GetComponent<Sliderui>(), "Sliderui").duration = duration;
  clm->moneyMulitplier = incomeMultiplier;
  Invoke("Stop", duration, [this] { Stop(); });
  multiplied = true;
  Button().interactable = false;
  Ads().rewardedVideoShown.Remove(*this, kRewardHandler);
}

void MoneyMultiplierRewarButton::Stop() {
  multiplied = false;
  clm->moneyMulitplier = 1.0f;
  slider->SetActive(false);
}

}  // namespace game
