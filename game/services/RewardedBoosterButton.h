#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {
class Button;
}

namespace game {

class AdService;

// What the two rewarded boosters share: the button follows the rewarded video's availability
// while the boost is not running, and a press asks for the video with the reward handler
// subscribed.
class RewardedBoosterButton : public eng::ComponentBase<RewardedBoosterButton> {
 public:
  void StartCheckRewarded() {}
  // The button's press.
  void AddEventToSuccessReward();
  void OnRewardReady(const std::string& placement);
  // Handler of the rewarded-video-shown event.
  virtual void OnSuccess() = 0;

 protected:
  static constexpr const char* kRewardHandler = "OnSuccess";
  static constexpr float kCheckTime = 2.0f;

  // Whether the boost runs now; the button stays off meanwhile.
  virtual bool Running() const = 0;
  // The "source" of the booster's reports.
  virtual const char* Source() const = 0;

  eng::Routine CheckRewardedReady(float f);
  void Report(const char* event);
  eng::Button& Button() const;
  AdService& Ads() const;
};

}  // namespace game
