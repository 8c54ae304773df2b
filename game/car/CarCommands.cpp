/*
 * Adds two scenario commands, one that calls a car method by name and one that checks the car's
 * local z. Method names are looked up in a table whose entries bring level setters, plain methods
 * and positioner methods to one call signature, so a script line is checked against the table
 * before the car is touched. Unknown names, wrong argument counts, text that is not a number and
 * failed checks are reported as ScenarioError.
 */
#include "game/car/CarCommands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Checked.h"
#include "engine/core/World.h"
#include "engine/runner/Scenario.h"
#include "game/car/CarLevelManager.h"
#include "game/car/CarPositionerScript.h"

namespace game {
namespace {

using Method = std::function<void(CarLevelManager&, CarPositionerScript*, const std::string&)>;

// stoi stops at the first character it cannot use, so "3x" would pass as 3. Comparing used with
// the length rejects it, with the same exception type stoi throws for "x".
int IntArg(const std::string& s) {
  size_t used = 0;
  const int v = std::stoi(s, &used);
  if (used != s.size()) throw std::invalid_argument(s);
  return v;
}

float FloatArg(const std::string& s) {
  size_t used = 0;
  const float v = std::stof(s, &used);
  if (used != s.size()) throw std::invalid_argument(s);
  return v;
}

// takesArg says whether the script must give an argument; an entry without one is called with an
// empty string and ignores it.
struct Entry {
  bool takesArg;
  Method call;
};

const std::map<std::string, Entry>& Methods() {
  using C = CarLevelManager;
  using P = CarPositionerScript*;
  // The lambdas capture the member pointer by value because the stored call runs long after this
  // helper has returned.
  const auto level = [](void (C::*setter)(int)) {
    return Entry{true, [setter](C& c, P, const std::string& a) { (c.*setter)(IntArg(a)); }};
  };
  const auto plain = [](void (C::*method)()) {
    return Entry{false, [method](C& c, P, const std::string&) { (c.*method)(); }};
  };
  const auto positioner = [](void (CarPositionerScript::*method)()) {
    // Only these entries use the positioner passed in, so a car object without that component does
    // not stop the other methods at the lookup.
    return Entry{false, [method](C&, P p, const std::string&) {
                   (eng::Deref(p, "CarPositionerScript").*method)();
                 }};
  };
  static const std::map<std::string, Entry> methods{
      {"SetNitroLevel", level(&C::SetNitroLevel)},
      {"SetWheelLevel", level(&C::SetWheelLevel)},
      {"SetEngineLevel", level(&C::SetEngineLevel)},
      {"SetRollerLevel", level(&C::SetRollerLevel)},
      {"SetDiggerlevel", level(&C::SetDiggerlevel)},
      {"SetChainlevel", level(&C::SetChainlevel)},
      {"SetMoney", {true, [](C& c, P, const std::string& a) { c.SetMoney(FloatArg(a)); }}},
      {"SetMinMax", plain(&C::SetMinMax)},
      {"SetCarPos", plain(&C::SetCarPos)},
      {"GetMoneyTimer", plain(&C::GetMoneyTimer)},
      {"CreateMoneyVisual", plain(&C::CreateMoneyVisual)},
      {"AutoClick", positioner(&CarPositionerScript::AutoClick)},
      {"SetStateToMin", positioner(&CarPositionerScript::SetStateToMin)},
      {"SetWheelParticlesMin", positioner(&CarPositionerScript::SetWheelParticlesMin)},
      {"SetWheelParticlesMax", positioner(&CarPositionerScript::SetWheelParticlesMax)},
  };
  return methods;
}

void CallCar(eng::ScenarioContext& ctx, const eng::Scenario::Args& a) {
  const auto it = Methods().find(a[0]);
  if (it == Methods().end()) throw eng::ScenarioError("call-car: unknown method " + a[0]);
  const Entry& e = it->second;
  // The method name is a[0], so a size of 2 means one argument: "SetNitroLevel 2" passes, while
  // "SetCarPos 1" and a bare "SetMoney" are refused.
  if (e.takesArg != (a.size() == 2)) {
    throw eng::ScenarioError("call-car: " + a[0] +
                             (e.takesArg ? " takes one argument" : " takes no argument"));
  }
  auto* car = ctx.world.FindObjectOfType<CarLevelManager>();
  if (!car) throw eng::ScenarioError("call-car: there is no CarLevelManager");
  auto* positioner = car->object().GetComponent<CarPositionerScript>();
  const std::string arg = a.size() == 2 ? a[1] : "";
  try {
    e.call(*car, positioner, arg);
  } catch (const std::invalid_argument&) {
    throw eng::ScenarioError("call-car: " + a[0] + ": not a number: " + arg);
  } catch (const eng::CallError& err) {
    // The call ends as a hook's would; the script stops so the fault is not missed.
    throw eng::ScenarioError("call-car: " + a[0] + " ended: " + err.what());
  }
}

void CheckCarZ(eng::ScenarioContext& ctx, const eng::Scenario::Args& a) {
  auto* car = ctx.world.FindObjectOfType<CarLevelManager>();
  if (!car) throw eng::ScenarioError("check-car-z: there is no CarLevelManager");
  float expected = 0.0f;
  try {
    expected = FloatArg(a[0]);
  } catch (const std::invalid_argument&) {
    throw eng::ScenarioError("check-car-z: not a number: " + a[0]);
  }
  const float actual = car->transform().localPosition().z;
  // The tolerance is absolute for small values and relative for large ones: 0.0001 for an expected
  // 0.5, 0.002 for an expected 20.
  if (std::abs(actual - expected) > 1e-4f * std::max(1.0f, std::abs(expected))) {
    throw eng::ScenarioError("check failed: car local z: expected " + a[0] + ", actual " +
                             std::to_string(actual));
  }
}

}  // namespace

void AddCarCommands(eng::Scenario& scenario) {
  // Both handlers read a[0] without a size test, so they rely on the minimum of one argument given
  // here.
  scenario.AddCommand("call-car", 1, 2, "call-car METHOD [ARG]", CallCar);
  scenario.AddCommand("check-car-z", 1, 1, "check-car-z EXPECTED", CheckCarZ);
}

}  // namespace game
