#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// Play-time milestones for attribution, and counts of watched rewarded videos and
// interstitials for the social app events. Play time counts real time, across runs.
class PlaytimeMilestones : public eng::ComponentOf<PlaytimeMilestones> {
 public:
  bool lvl10s = false;
  bool lvl20s = false;
  bool lvl30s = false;
  bool lvl40s = false;
  bool lvl50s = false;
  float sessionTime = 0.0f;
  float previousTime = 0.0f;
  float totalTime = 0.0f;
  // Attribution tokens of the milestones at 150, 300, 450, 600 and 750 s.
  std::string lvl10sToken = "hz3m8r";
  std::string lvl20sToken = "k2vd9n";
  std::string lvl30sToken = "b5jw1y";
  std::string lvl40sToken = "u8ct4f";
  std::string lvl50sToken = "e3np6g";

  void Reflect(eng::FieldVisitor& v) override;
  void OnFirstFrame() override;
  void Tick() override;
  void OnQuit() override;

  void RewardedWatched();
  void InterWhatced();

 private:
  // The part of sessionTime already added to the saved total: the browser runs the quit hook
  // each time the page is hidden, and a session must count once.
  float savedSessionTime_ = 0.0f;
};

}  // namespace game
