/*
 * Runs what the rewarded boosters have in common: it keeps the button in step with the video's
 * availability, asks for the video and reports to analytics. The button is enabled by a repeating
 * check or by the loaded event, in both cases only while Running is false. A press leads to the
 * derived class's OnSuccess through the shown event.
 */
#include "game/services/RewardedBoosterButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/flow/SavedState.h"
#include "game/services/AdService.h"
#include "game/services/PublisherAnalytics.h"

namespace game {

eng::Button& RewardedBoosterButton::Button() const {
  return eng::Deref(object().GetComponent<eng::Button>(), "Button of the booster");
}

AdService& RewardedBoosterButton::Ads() const {
  return world().RequireSystem<AdService>();
}

void RewardedBoosterButton::Report(const char* event) {
  auto* analytics = world().GetSystem<PublisherAnalytics>();
  if (!analytics) return;
  analytics->CustomEvent(event, Read(world().store(), saved::fakeLevelNumber),
                         EventParameters().Add("source", Source()));
}

eng::Routine RewardedBoosterButton::CheckRewardedReady(float f) {
  eng::Routine r;
  // The first look comes f seconds after the start, and Again repeats the step at that interval.
  r.WaitSeconds(f).Then([this, f] {
    if (!Ads().IsRewardedVideoAvailable()) {
      Button().interactable = false;
    } else if (!Running()) {
      Button().interactable = true;
    }
    return eng::Wait::Seconds(f).Again();
  });
  return r;
}

void RewardedBoosterButton::OnRewardReady(const std::string&) {
  if (!Running()) Button().interactable = true;
}

void RewardedBoosterButton::AddEventToSuccessReward() {
  Report("rw_tapped");
  AdService& ads = Ads();
  // Subscribed before the video is requested, so an event raised during that call still reaches
  // the handler.
  ads.rewardedVideoShown.Add(*this, kRewardHandler, [this] { OnSuccess(); });
  ads.ShowRewardedVideo();
}

}  // namespace game
