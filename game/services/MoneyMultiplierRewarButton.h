#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"
#include "game/services/RewardedBoosterButton.h"

namespace eng {
class Button;
class SceneObject;
class Text;
}  // namespace eng

namespace game {

class AdService;
class CarLevelManager;

// The income multiplier booster: after a rewarded video every gain is multiplied for a while.
// Sits on the offer's button.
class MoneyMultiplierRewarButton
    : public eng::ComponentOf<MoneyMultiplierRewarButton, RewardedBoosterButton> {
 public:
  eng::Ptr<eng::SceneObject> slider;
  float duration = 0.0f;
  eng::Ptr<eng::Text> durationtext;
  eng::Ptr<eng::Text> incomeMultplierText;
  float incomeMultiplier = 0.0f;
  bool multiplied = false;
  eng::Ptr<CarLevelManager> clm;
  float checkTime = 0.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnCreate() override;

  void OnSuccess() override;
  void Stop();

 private:
  bool Running() const override { return multiplied; }
  const char* Source() const override { return "income_multiplier"; }
};

}  // namespace game
