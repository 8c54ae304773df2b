/*
 * Sells raises of the income, at a price that climbs with each purchase while the raise itself
 * shrinks. The progress lives in the store; `cost` only carries the price from the last
 * CheckUpgradable to SetIncome. The first frame must come before a purchase, since it finds the
 * car manager that takes the payment.
 */
#include "game/board/IncomeButton.h"

#include <cstdint>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/SavedState.h"
#include "game/flow/Truncate.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/RemoteSettings.h"

namespace game {

void IncomeButton::Reflect(eng::FieldVisitor& v) {
  v("costText", costText)("cost", cost)("clm", clm)(
      "incomeButtonCostAcceleration", incomeButtonCostAcceleration)("incomeIncreaseSlowdown",
                                                                    incomeIncreaseSlowdown);
}

void IncomeButton::OnFirstFrame() {
  clm = world().FindObjectOfType<CarLevelManager>();
  if (const RemoteSettings* remote = world().GetSystem<RemoteSettings>()) {
    incomeButtonCostAcceleration = remote->Get(remote::incomeButtonCostAcceleration);
    incomeIncreaseSlowdown = remote->Get(remote::incomeIncreaseSlowdown);
  }
  // Zero counts as unset, so a remote 0 gives the default and cannot turn the slowdown off.
  if (incomeIncreaseSlowdown == 0.0f) incomeIncreaseSlowdown = 0.05f;
  if (incomeButtonCostAcceleration == 0.0f) incomeButtonCostAcceleration = 9.5f;
}

void IncomeButton::CheckUpgradable() {
  eng::PrefStore& store = world().store();
  // An income of 2 with a multiplier of 50 costs 100.
  cost = Read(store, saved::income) * Read(store, saved::incomeMultipler);
  costText->text = eng::FormatZero(cost) + " $";
  eng::Deref(object().GetComponent<eng::Button>(), "Button of the income button").interactable =
      Read(store, saved::money) >= cost;
}

void IncomeButton::SetIncome() {
  eng::PrefStore& store = world().store();
  // Checked again against the price last shown; money equal to the price is enough.
  if (Read(store, saved::money) >= cost) {
    clm->SetMoney(-cost);
    const int level = Read(store, saved::fakeLevelNumber);
    auto* analytics = world().GetSystem<PublisherAnalytics>();
    if (analytics) {
      analytics->Transaction("money", level, TruncateToInt64(-cost),
                             TruncateToInt64(Read(store, saved::money)), "upgrade_income");
    }
    Write(store, saved::totalSpend, Read(store, saved::totalSpend) + cost);
    // With a step of 1 and a slowdown of 0.05, income rises by 1 now, by 0.95 next and by 0.9025
    // after that.
    const float step = Read(store, saved::incomeMultipler2);
    Write(store, saved::income, Read(store, saved::income) + step);
    Write(store, saved::incomeMultipler2, step - step * incomeIncreaseSlowdown);
    // Both factors of the price have now grown: income 2 and multiplier 50 become 3 and 59.5, so
    // the price goes from 100 to 178.5.
    Write(store, saved::incomeMultipler,
          Read(store, saved::incomeMultipler) + incomeButtonCostAcceleration);
    if (analytics) {
      analytics->CustomEvent(
          "upgrade", level,
          EventParameters().Add("income", static_cast<double>(Read(store, saved::income))));
    }
  }
  // Runs after a refused purchase too, so the label and button match the stored values either way.
  CheckUpgradable();
}

}  // namespace game
