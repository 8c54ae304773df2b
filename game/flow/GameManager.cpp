/*
 * Moves the player from level to level and pays out the rewarded video offers. Progress passes
 * through the store: Success advances the saved level number and scene index, and LoadReachedLevel
 * later reads them to choose the scene and label it. Each offer subscribes a handler to one shared
 * rewarded video signal, and that handler grants the reward and then unsubscribes. A repeating
 * routine reports the player's money alongside this.
 */
#include "game/flow/GameManager.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Format.h"
#include "game/board/GameplayController.h"
#include "game/board/Upgrader.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/SavedState.h"
#include "game/flow/Truncate.h"
#include "game/presentation/Juice.h"
#include "game/services/AdService.h"
#include "game/services/EventNames.h"
#include "game/services/EventParameters.h"
#include "game/services/Haptics.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/RemoteSettings.h"

namespace game {
namespace {

// Build index of the scene that play restarts from when the saved index is past the last scene.
constexpr int kFirstLevelScene = 3;

}  // namespace

void GameManager::Reflect(eng::FieldVisitor& v) {
  v("successMenu", successMenu)("failMenu", failMenu)("loopAfter", loopAfter)(
      "upgradermultiplierOffer", upgradermultiplierOffer)("levelNumText", levelNumText)(
      "endLevelMoneyMultpilierText", endLevelMoneyMultpilierText)(
      "multiplierButton", multiplierButton)("endLevelMultiplier", endLevelMultiplier)(
      "nextButton", nextButton)("splashScreen", splashScreen);
}

void GameManager::OnCreate() {
  // Has to come before LoadReachedLevel, which loads another scene: this object must outlive the
  // one it was created in.
  world().KeepOnLoad(object());
  RestoreGameKeys(world().store());
  LoadReachedLevel();
  endLevelMultiplier = world().RequireSystem<RemoteSettings>().Get(remote::endlevelMultiplier);
  endLevelMoneyMultpilierText->text = eng::FormatGeneral(endLevelMultiplier) + "X";
  SendTranstactionEvent();
  Invoke("CloseSplash", 1.5f, [this] { CloseSplash(); });
}

// The number shown to the player and sent with events. It is kept apart from the scene index, so
// it goes on rising after the scenes start to repeat.
int GameManager::LevelCounter() const {
  return Read(world().store(), saved::fakeLevelNumber);
}

void GameManager::HapticPulse() {
  world().RequireSystem<Haptics>().Transient(1.0f, 0.1f, true, -1);
}

void GameManager::LoadReachedLevel() {
  AdService& ads = world().RequireSystem<AdService>();
  multiplierButton->SetActive(ads.IsInterstitialReady());
  HapticPulse();
  world().RequireSystem<PublisherAnalytics>().LevelStarted(LevelCounter());

  // The read keeps the index from the first scenes (a second GameManager); past the build it
  // starts over at the first level, saved so it is reported once.
  int scene = Read(world().store(), saved::reachedLevel);
  // With 10 scenes the last index is 9, so a saved 9 loads as it is and a saved 10 is replaced.
  if (scene >= world().sceneCount()) {
    eng::Log::Write("GameManager: saved reachedLevel " + std::to_string(scene) +
                    " is not a level scene; loading scene " + std::to_string(kFirstLevelScene));
    scene = kFirstLevelScene;
    Write(world().store(), saved::reachedLevel, scene);
  }
  world().LoadScene(scene);

  levelNumText->text = "Level " + std::to_string(LevelCounter());
  // This object is kept across loads, so a menu opened by Success or Fail is closed here.
  successMenu->SetActive(false);
  failMenu->SetActive(false);
}

void GameManager::CloseSplash() {
  splashScreen->SetActive(false);
}

void GameManager::Success() {
  // The success menu opens without its next button, which ActivateNextButton brings in three
  // seconds later.
  nextButton->SetActive(false);
  Invoke("ActivateNextButton", 3.0f, [this] { ActivateNextButton(); });
  multiplierButton->SetActive(world().RequireSystem<AdService>().IsRewardedVideoAvailable());
  if (auto* board = world().FindObjectOfType<GameplayController>()) board->SaveDocks();
  HapticPulse();
  Juice::Cue(world(), JuiceCue::finish);

  eng::PrefStore& store = world().store();
  EventParameters params;
  params.Add("", int32_t{0})
      .Add(".", int32_t{0})
      .Add("score", TruncateToInt32(Read(store, saved::money)));
  world().RequireSystem<PublisherAnalytics>().LevelCompleted(LevelCounter(), params);

  // Comes after the completion event, because LevelCounter reads this value and the event must
  // carry the number of the level just finished.
  Advance(store, saved::fakeLevelNumber);
  const int r = Read(store, saved::reachedLevel);
  const int n = world().sceneCount();
  // With 10 scenes, index 8 leads to 9, and 9 leads to loopAfter + 1, so a loopAfter of 4
  // continues at scene 5.
  Write(store, saved::reachedLevel, r + 1 < n ? r + 1 : loopAfter + 1);
  store.RequestSync();
  successMenu->SetActive(true);
}

void GameManager::ActivateNextButton() {
  nextButton->SetActive(true);
}

// Saved progress stays untouched, so the next LoadReachedLevel loads the same level again.
void GameManager::Fail() {
  HapticPulse();
  world().RequireSystem<PublisherAnalytics>().LevelFailed(LevelCounter());
  failMenu->SetActive(true);
}

void GameManager::EndLevlMultiplierAddToShown() {
  AdService& ads = world().RequireSystem<AdService>();
  if (ads.IsRewardedVideoAvailable()) ads.ShowRewardedVideo();
  // Hidden whether or not a video was shown, until Success or LoadReachedLevel sets the button
  // again.
  multiplierButton->SetActive(false);
  EventParameters params;
  params.Add("source", "endlevel_money_multiplier");
  world().RequireSystem<PublisherAnalytics>().CustomEvent(event::kRewardedTapped, LevelCounter(),
                                                          params);
  // Stays subscribed when no video was shown: the next rewarded video of any offer pays it.
  ads.rewardedVideoShown.Add(*this, "EndLevelMultiplierSuccess",
                             [this] { EndLevelMultiplierSuccess(); });
}

void GameManager::EndLevelMultiplierSuccess() {
  EventParameters params;
  params.Add("source", "endlevel_money_multiplier");
  world().RequireSystem<PublisherAnalytics>().CustomEvent(event::kRewardedSuccessful,
                                                          LevelCounter(), params);
  const float money = Read(world().store(), saved::money);
  // The balance already holds the money once, so only the rest is added: 200 with a multiplier of
  // 3 passes 400 and ends at 600. SetMoney also applies the car's own moneyMulitplier, taken as 1
  // here, and counts the sum as earned.
  eng::Deref(world().FindObjectOfType<CarLevelManager>(), "CarLevelManager")
      .SetMoney(money * (endLevelMultiplier - 1.0f));
  LoadReachedLevel();
  // The signal serves every offer, so a handler left in place would pay again after the next
  // rewarded video.
  world().RequireSystem<AdService>().rewardedVideoShown.Remove(*this, "EndLevelMultiplierSuccess");
}

void GameManager::OfferLevelMultiplier() {
  upgradermultiplierOffer->SetActive(true);
}

void GameManager::AddRewardedShownForUpgraderMultiplier() {
  AdService& ads = world().RequireSystem<AdService>();
  // Leaving before the subscription means this call cannot grant the upgrade through some later
  // video.
  if (!ads.IsRewardedVideoAvailable()) return;
  EventParameters params;
  params.Add("source", "item_multiplier_offer");
  world().RequireSystem<PublisherAnalytics>().CustomEvent(event::kRewardedTapped, LevelCounter(),
                                                          params);
  ads.rewardedVideoShown.Add(*this, "UpgraderMultiplierSuccess",
                             [this] { UpgraderMultiplierSuccess(); });
  ads.ShowRewardedVideo();
}

void GameManager::UpgraderMultiplierSuccess() {
  upgradermultiplierOffer->SetActive(false);
  Write(world().store(), saved::upgraderSpawnLevel, 2);
  EventParameters params;
  params.Add("source", "item_multiplier_offer");
  world().RequireSystem<PublisherAnalytics>().CustomEvent(event::kRewardedSuccessful,
                                                          LevelCounter(), params);
  for (Upgrader* u : world().FindObjectsOfType<Upgrader>()) {
    // Upgraders above level 1 are left as they are.
    if (u->level == 1) u->Upgrade();
  }
  world().RequireSystem<AdService>().rewardedVideoShown.Remove(*this, "UpgraderMultiplierSuccess");
}

void GameManager::UpgraderMuliplierOfferDenied() {
  // Drops a handler left by an earlier tap, so a refused offer is not granted by another offer's
  // video.
  world().RequireSystem<AdService>().rewardedVideoShown.Remove(*this, "UpgraderMultiplierSuccess");
  upgradermultiplierOffer->SetActive(false);
}

void GameManager::SendTranstactionEvent() {
  // One routine whose step runs again every two minutes: each report waits the same time after
  // the one before, and none allocates a routine of its own.
  StartRoutine(eng::Routine().Then([this, due = false]() mutable {
    // The first run only sets the flag, which the lambda keeps between runs, so reports start
    // after 120 seconds and not at launch.
    if (due) ReportPlayTransaction();
    due = true;
    return eng::Wait::Seconds(120.0f).Again();
  }));
}

void GameManager::ReportPlayTransaction() {
  eng::PrefStore& store = world().store();
  // The step of 2 matches the routine's 120 second wait; change both together. The count is saved,
  // so it carries on from earlier sessions.
  const int minute = Advance(store, saved::minute, 2);
  // The parameter set is a member used again for each report, so the previous entries must go
  // first.
  transactionParams_.Clear();
  transactionParams_.Add("minute", int32_t{minute})
      .Add("total_earn", static_cast<double>(Read(store, saved::totalEarn)))
      .Add("total_spend", static_cast<double>(Read(store, saved::totalSpend)))
      .Add("current_money", static_cast<double>(Read(store, saved::money)));
  world().RequireSystem<PublisherAnalytics>().CustomEvent(event::kPlayTransaction, LevelCounter(),
                                                          transactionParams_);
}

}  // namespace game
