/*
 * Runs a timed boost that taps for the player. Creation reads the tap rate and duration from the
 * remote settings and leaves the button disabled while it listens for a loaded video; success
 * raises the flags on the car and level objects and starts two timers. One is the tap routine, the
 * other calls Stop once after the duration. Stop only lowers the flags, and the tap routine ends
 * itself and hides the bar when it sees that.
 */
#include "game/services/AutoTapButton.h"

#include <limits>

#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/car/CarLevelManager.h"
#include "game/car/CarPositionerScript.h"
#include "game/flow/SavedState.h"
#include "game/services/AdService.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/RemoteSettings.h"
#include "game/services/Sliderui.h"

namespace game {

void AutoTapButton::Reflect(eng::FieldVisitor& v) {
  v("slider", slider)("tapping", tapping)("rate", rate)("duration", duration)(
      "durationtext", durationtext)("tapHand", tapHand)("clm", clm)("checkTime", checkTime)("cps",
                                                                                            cps);
}

void AutoTapButton::OnCreate() {
  eng::World& w = world();
  cps = w.FindObjectOfType<CarPositionerScript>();
  checkTime = kCheckTime;
  const RemoteSettings* remote = w.GetSystem<RemoteSettings>();
  // Taken as 0 when there are no remote settings; otherwise 4 taps per second, for example, give
  // an interval of 0.25 seconds.
  const float tapsPerSecond = remote ? remote->Get(remote::autoTapRate) : 0.0f;
  // No rate set means an endless interval: the boost runs but never taps.
  rate = tapsPerSecond == 0.0f ? std::numeric_limits<float>::infinity() : 1.0f / tapsPerSecond;
  duration = remote ? remote->Get(remote::autoTapDuration) : 0.0f;
  durationtext->text = "(" + eng::FormatPlain(duration) + "sc)";
  slider->SetActive(false);
  clm = w.FindObjectOfType<CarLevelManager>();
  Button().interactable = false;
  AdService& ads = Ads();
  ads.sdkInitialized.Add(*this, "StartCheckRewarded", [this] { StartCheckRewarded(); });
  ads.rewardedVideoLoaded.Add(*this, "OnRewardReady",
                              [this](const std::string& p) { OnRewardReady(p); });
  StartRoutine(CheckRewardedReady(checkTime));
}

void AutoTapButton::OnSuccess() {
  Report("rw_successful");
  cps->autoClickEnabled = true;
  clm->autoTap = true;
  // The bar's enable hook restarts its countdown from the length it holds now.
  slider->SetActive(true);
  eng::Deref(slider->GetComponent<Sliderui>(), "Sliderui").duration = duration;
  tapping = true;
  autoTap = StartRoutine(AutoTap(rate));
  Invoke("Stop", duration, [this] { Stop(); });
  Button().interactable = false;
  Ads().rewardedVideoShown.Remove(*this, kRewardHandler);
}

eng::Routine AutoTapButton::AutoTap(float interval) {
  eng::Routine r;
  r.WaitSeconds(interval).Then([this, interval] {
    Tap();
    // Checked after the tap: with an interval of 0.5 and a duration of 10.2 seconds, Stop falls
    // near 10.2 and the routine ends with the tap near 10.5.
    if (tapping) return eng::Wait::Seconds(interval).Again();
    autoTap = {};
    slider->SetActive(false);
    // A video may have loaded during the boost, so the offer asks now rather than waiting for
    // another load event.
    if (Ads().IsRewardedVideoAvailable()) OnRewardReady("a");
    return eng::Wait::Done();
  });
  return r;
}

void AutoTapButton::Tap() {
  eng::Animation& hand = *tapHand;
  if (hand.IsPlaying()) hand.Stop();
  hand.Play();
  // Income is read at each tap, so a change during the boost counts from the next one.
  clm->SetMoney(Read(world().store(), saved::income));
  clm->CreateMoneyVisual();
  cps->AutoClick();
  if (cps->carMoveState == CarMoveState::goMin) cps->carMoveState = CarMoveState::goMax;
}

void AutoTapButton::Stop() {
  cps->autoClickEnabled = false;
  clm->autoTap = false;
  tapping = false;
}

}  // namespace game
