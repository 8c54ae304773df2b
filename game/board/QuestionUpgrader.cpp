/*
 * Offers one more level of a car part in return for watching a rewarded video. The first frame
 * reads the part's level and shows either the maxed view or the offer; for the offer it polls
 * until a video is ready and only then enables the button. A tap registers GetReward and starts
 * the video, the shown event raises the part, and the shown and closed events both hide parent.
 * The handlers sit in the ad service's events, so OnDisable takes them off again.
 */
#include "game/board/QuestionUpgrader.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/board/UpgraderType.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/SavedState.h"
#include "game/services/AdService.h"
#include "game/services/PublisherAnalytics.h"

namespace game {

namespace {

constexpr const char* kRewardHandler = "GetReward";
constexpr const char* kClosedHandler = "AdClosed";
constexpr float kAdPollSeconds = 0.5f;

// "digger" names a real kind but not a carPart, so it counts as unknown here.
bool KnownPart(const std::string& part) {
  return Kind(UpgraderTypeFromString(part)).carPart;
}

std::string LevelLabel(int l) {
  return "lv." + eng::FormatInt(l);
}

}  // namespace

void QuestionUpgrader::Reflect(eng::FieldVisitor& v) {
  v("whenUpgradable", whenUpgradable)("whenNotUpgradable", whenNotUpgradable)(
      "upgraderType", upgraderType)("loadingAdUI", loadingAdUI)("uBtton", uBtton)("clm", clm)(
      "previousLevel", previousLevel)("nextLevel", nextLevel)("parent", parent);
}

AdService& QuestionUpgrader::Ads() const {
  return eng::Deref(world().GetSystem<AdService>(), "AdService");
}

void QuestionUpgrader::OnFirstFrame() {
  clm = world().FindObjectOfType<CarLevelManager>();
  int level = 0;
  if (PartLevel(level)) {
    if (level >= kTopLevel) {
      whenNotUpgradable->SetActive(true);
      whenUpgradable->SetActive(false);
    } else {
      previousLevel->text = LevelLabel(level);
      nextLevel->text = LevelLabel(level + 1);
      whenNotUpgradable->SetActive(false);
      whenUpgradable->SetActive(true);
      StartRoutine(CheckAd());
    }
  }
  Ads().rewardedVideoClosed.Add(*this, kClosedHandler, [this] { AdClosed(); });
}

eng::Routine QuestionUpgrader::CheckAd() {
  eng::Routine r;
  // Ends at the first availability; a video that goes away later is not noticed.
  r.Then([this] {
    if (Ads().IsRewardedVideoAvailable()) {
      loadingAdUI->SetActive(false);
      uBtton->interactable = true;
      return eng::Wait::Done();
    }
    loadingAdUI->SetActive(true);
    uBtton->interactable = false;
    return eng::Wait::Seconds(kAdPollSeconds).Again();
  });
  return r;
}

void QuestionUpgrader::AddRewardToRewardedShownEvent() {
  AdService& ads = Ads();
  // Registered before the video starts, so the handler is in place however early the event comes.
  ads.rewardedVideoShown.Add(*this, kRewardHandler, [this] { GetReward(); });
  ads.ShowRewardedVideo();
  if (KnownPart(upgraderType)) Report("rw_tapped");
}

void QuestionUpgrader::GetReward() {
  int level = 0;
  // A second registration (two taps) must not raise the part past the top, where the car
  // has no model and the level would not be saved.
  if (PartLevel(level) && level < kTopLevel) {
    SetPartLevel(level + 1);
    Report("rw_successful");
  }
  Ads().rewardedVideoShown.Remove(*this, kRewardHandler);
  parent->SetActive(false);
}

void QuestionUpgrader::AdClosed() {
  parent->SetActive(false);
}

void QuestionUpgrader::OnDisable() {
  // Also reached when the scene ends after the service has gone.
  AdService* ads = world().GetSystem<AdService>();
  // Ads() insists on a service; here a missing one only means there is nothing left to remove.
  if (!ads) return;
  ads->rewardedVideoShown.Remove(*this, kRewardHandler);
  ads->rewardedVideoClosed.Remove(*this, kClosedHandler);
}

// Reads the level through the kind's member pointer: "engine" gives the car's engineLevel. The
// carPart test comes first because a kind that cannot be fitted has a null pointer there. On
// false, level keeps the caller's value.
bool QuestionUpgrader::PartLevel(int& level) const {
  if (!KnownPart(upgraderType)) return false;
  level = (*clm).*Kind(UpgraderTypeFromString(upgraderType)).carLevel;
  return true;
}

void QuestionUpgrader::SetPartLevel(int level) {
  CarLevelManager& car = *clm;
  const PartKind& kind = Kind(UpgraderTypeFromString(upgraderType));
  if (kind.carPart) (car.*kind.setLevel)(level);
}

// Does nothing without analytics. The source names the part, for example "wheel_upgrade_popup".
void QuestionUpgrader::Report(const char* event) {
  auto* analytics = world().GetSystem<PublisherAnalytics>();
  if (!analytics) return;
  analytics->CustomEvent(event, Read(world().store(), saved::fakeLevelNumber),
                         EventParameters().Add("source", upgraderType + "_upgrade_popup"));
}

}  // namespace game
