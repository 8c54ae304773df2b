#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class Text;
}  // namespace eng

namespace game {

class CarLevelManager;

// The income upgrade: raises the saved "income" by a step that shrinks with every purchase,
// at a price that climbs faster. Sits on the object of the button it controls.
class IncomeButton : public eng::ComponentOf<IncomeButton> {
 public:
  eng::Ptr<eng::Text> costText;
  float cost = 0.0f;
  eng::Ptr<CarLevelManager> clm;
  float incomeButtonCostAcceleration = 0.0f;
  float incomeIncreaseSlowdown = 0.0f;

  void Reflect(eng::FieldVisitor& v) override;
  void OnFirstFrame() override;

  // Recomputes the price, its label and whether the button can be pressed.
  void CheckUpgradable();
  // The button: buys one income upgrade when the money allows.
  void SetIncome();
};

}  // namespace game
