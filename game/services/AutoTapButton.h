#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"
#include "game/services/RewardedBoosterButton.h"

namespace eng {
class Animation;
class Button;
class SceneObject;
class Text;
}  // namespace eng

namespace game {

class AdService;
class CarLevelManager;
class CarPositionerScript;

// The auto-tap booster: after a rewarded video the game taps by itself for a while, each tap
// paying one income and driving the car. Sits on the offer's button.
class AutoTapButton : public eng::ComponentOf<AutoTapButton, RewardedBoosterButton> {
 public:
  eng::Ptr<eng::SceneObject> slider;
  bool tapping = false;
  eng::RoutineHandle autoTap;
  float rate = 0.0f;
  float duration = 0.0f;
  eng::Ptr<eng::Text> durationtext;
  eng::Ptr<eng::Animation> tapHand;
  eng::Ptr<CarLevelManager> clm;
  float checkTime = 0.0f;
  eng::Ptr<CarPositionerScript> cps;

  void Reflect(eng::FieldVisitor& v) override;

  void OnCreate() override;

  void OnSuccess() override;
  void Stop();

 private:
  eng::Routine AutoTap(float interval);
  void Tap();
  bool Running() const override { return tapping; }
  const char* Source() const override { return "auto_tap"; }
};

}  // namespace game
