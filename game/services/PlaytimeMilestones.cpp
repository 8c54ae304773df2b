/*
 * Adds each frame's real time to the total saved by earlier runs and sends an attribution token as
 * each threshold is passed. The first frame loads that total and subscribes to the ad events. The
 * ad handlers advance counters in the store and report chosen counts, while OnQuit adds the
 * session's time to the saved total.
 */
#include "game/services/PlaytimeMilestones.h"

#include <array>

#include "engine/core/Checked.h"
#include "engine/core/World.h"
#include "game/flow/SavedState.h"
#include "game/services/AdService.h"
#include "game/services/AttributionService.h"
#include "game/services/EventNames.h"
#include "game/services/SocialAppEvents.h"

namespace game {

void PlaytimeMilestones::Reflect(eng::FieldVisitor& v) {
  v("lvl10s", lvl10s)("lvl20s", lvl20s)("lvl30s", lvl30s)("lvl40s", lvl40s)("lvl50s", lvl50s)(
      "sessionTime", sessionTime)("previousTime", previousTime)("totalTime", totalTime)(
      "lvl10sToken", lvl10sToken)("lvl20sToken", lvl20sToken)("lvl30sToken", lvl30sToken)(
      "lvl40sToken", lvl40sToken)("lvl50sToken", lvl50sToken);
}

void PlaytimeMilestones::OnFirstFrame() {
  // Read once: OnQuit later adds this session to the store, so rereading it would count that time
  // twice in Tick.
  previousTime = Read(world().store(), saved::totalTimeSpent);
  AdService& ads = eng::Deref(world().GetSystem<AdService>(), "AdService");
  ads.rewardedVideoShown.Add(*this, "RewardedWatched", [this] { RewardedWatched(); });
  ads.interstitialShown.Add(*this, "InterWhatced", [this] { InterWhatced(); });
}

void PlaytimeMilestones::Tick() {
  sessionTime += world().time().unscaledDeltaTime;
  const float total = sessionTime + previousTime;
  struct Milestone {
    float threshold;
    // A reference, so setting it through the const Milestone changes the component's own flag.
    bool& sent;
    const std::string& token;
  };
  const std::array<Milestone, 5> milestones{{
      {150.0f, lvl10s, lvl10sToken},
      {300.0f, lvl20s, lvl20sToken},
      {450.0f, lvl30s, lvl30sToken},
      {600.0f, lvl40s, lvl40sToken},
      {750.0f, lvl50s, lvl50sToken},
  }};
  for (const Milestone& m : milestones) {
    // One long frame can pass several thresholds: going from 140 to 310 s sends the first two
    // tokens, in order.
    if (total > m.threshold && !m.sent) {
      eng::Deref(world().GetSystem<AttributionService>(), "AttributionService").TrackEvent(m.token);
      m.sent = true;
    }
  }
}

void PlaytimeMilestones::OnQuit() {
  eng::PrefStore& store = world().store();
  // Adds only the unsaved part: calls at 100 s and again at 160 s add 100, then 60.
  Write(store, saved::totalTimeSpent,
        Read(store, saved::totalTimeSpent) + (sessionTime - savedSessionTime_));
  savedSessionTime_ = sessionTime;
}

void PlaytimeMilestones::RewardedWatched() {
  eng::PrefStore& store = world().store();
  const int count = Advance(store, saved::rewardedWatched);
  if (count >= 1 && count <= 4) {
    eng::Deref(world().GetSystem<SocialAppEvents>(), "SocialAppEvents")
        .LogAppEvent(event::kRewardedWatched, static_cast<float>(count));
  }
}

void PlaytimeMilestones::InterWhatced() {
  eng::PrefStore& store = world().store();
  const int count = Advance(store, saved::interWatched);
  // Other counts are not reported, and none after 10 is.
  if (count == 3 || count == 5 || count == 7 || count == 10) {
    eng::Deref(world().GetSystem<SocialAppEvents>(), "SocialAppEvents")
        .LogAppEvent(event::kInterstitialWatched, static_cast<float>(count));
  }
}

}  // namespace game
