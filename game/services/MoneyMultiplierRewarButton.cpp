/*
 * Multiplies the player's gains for a limited time after a rewarded video has been shown. OnCreate
 * reads the multiplier and its duration from the remote settings and starts the shared
 * availability check. A press subscribes OnSuccess, which raises the car manager's multiplier and
 * schedules Stop to put it back to 1. The multiplied flag is what Running reports, so the base
 * class does not enable the button during a boost.
 */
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

void MoneyMultiplierRewarButton::Reflect(eng::FieldVisitor& v) {
  v("slider", slider)("duration", duration)("durationtext", durationtext)(
      "incomeMultplierText", incomeMultplierText)("incomeMultiplier", incomeMultiplier)(
      "multiplied", multiplied)("clm", clm)("checkTime", checkTime);
}

void MoneyMultiplierRewarButton::OnCreate() {
  eng::World& w = world();
  checkTime = kCheckTime;
  const RemoteSettings* remote = w.GetSystem<RemoteSettings>();
  // Without a settings system both values are 0, the same as the key table's defaults.
  incomeMultiplier = remote ? remote->Get(remote::incomeMultiplier) : 0.0f;
  duration = remote ? remote->Get(remote::incomeMultiplierDuration) : 0.0f;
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

void MoneyMultiplierRewarButton::OnSuccess() {
  Report("rw_successful");
  // The bar's enable hook restarts its countdown from the length it holds now.
  slider->SetActive(true);
  eng::Deref(slider->GetComponent<Sliderui>(), "Sliderui").duration = duration;
  clm->moneyMulitplier = incomeMultiplier;
  Invoke("Stop", duration, [this] { Stop(); });
  multiplied = true;
  Button().interactable = false;
  // Drops the handler that the press added, so a video shown later for another offer does not
  // start this boost.
  Ads().rewardedVideoShown.Remove(*this, kRewardHandler);
}

// Leaves the button off: the periodic check or a newly loaded video enables it again now that
// multiplied is false.
void MoneyMultiplierRewarButton::Stop() {
  multiplied = false;
  clm->moneyMulitplier = 1.0f;
  slider->SetActive(false);
}

}  // namespace game
