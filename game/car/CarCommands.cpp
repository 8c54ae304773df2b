/*
 * Gives scenario scripts two commands: one calls a car method by name, the other compares the
 * car's local z with an expected number. A call goes through a table that maps the name to a small
 * adapter, which parses the argument if there is one and runs the method on the car or its
 * positioner. Failures caught on the way leave as ScenarioError with the command's name in front.
 */
#include "game/car/CarCommands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "engine/core/Checked.h"
#include "engine/core/NumberArg.h"
#include "engine/core/World.h"
#include "engine/runner/Scenario.h"
#include "game/car/CarLevelManager.h"
#include "game/car/CarPositionerScript.h"

namespace game {
namespace {

using Method = std::function<void(CarLevelManager&, CarPositionerScript*, const std::string& arg,
                                  const std::string& what)>;

// One callable method; takesArg decides how many words the script line must have, and argName only
// serves the messages.
struct Entry {
  bool takesArg;
  const char* argName;  // in messages: "the level for SetWheelLevel"
  Method call;
};

// Built on the first call and kept, so the references and iterators that callers hold stay valid.
const std::map<std::string, Entry>& Methods() {
  using C = CarLevelManager;
  using P = CarPositionerScript*;
  // The bounds given to the parser are those of int, so the cast keeps the number. The level is
  // not compared with the part's top level here; the setter gets it as written.
  const auto level = [](void (C::*setter)(int)) {
    return Entry{true, "the level",
                 [setter](C& c, P, const std::string& a, const std::string& what) {
                   (c.*setter)(static_cast<int>(eng::WholeArg(
                       a, what, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
                 }};
  };
  const auto plain = [](void (C::*method)()) {
    return Entry{false, "",
                 [method](C& c, P, const std::string&, const std::string&) { (c.*method)(); }};
  };
  // Only these entries need the positioner, so a null one is let through until here and does not
  // stop the other methods.
  const auto positioner = [](void (CarPositionerScript::*method)()) {
    return Entry{false, "", [method](C&, P p, const std::string&, const std::string&) {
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
      {"SetMoney",
       {true, "the value",
        [](C& c, P, const std::string& a, const std::string& what) {
          c.SetMoney(eng::FloatArg(a, what));
        }}},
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
  // Both sides must agree: "SetMoney" alone gives true against false and fails, and so does
  // "AutoClick 3" with false against true.
  if (e.takesArg != (a.size() == 2)) {
    throw eng::ScenarioError("call-car: " + a[0] +
                             (e.takesArg ? " takes one argument" : " takes no argument"));
  }
  auto* car = ctx.world.FindObjectOfType<CarLevelManager>();
  if (!car) throw eng::ScenarioError("call-car: there is no CarLevelManager");
  auto* positioner = car->object().GetComponent<CarPositionerScript>();
  const std::string arg = a.size() == 2 ? a[1] : "";
  try {
    e.call(*car, positioner, arg, std::string(e.argName) + " for " + a[0]);
  } catch (const eng::ScenarioError& err) {
    // The parser's message names only the argument and the method, so the command is put in front
    // here.
    throw eng::ScenarioError(std::string("call-car: ") + err.what());
  } catch (const eng::CallError& err) {
    // The call ends as a hook's would; the script stops so the fault is not missed.
    throw eng::ScenarioError("call-car: " + a[0] + " ended: " + err.what());
  }
}

void CheckCarZ(eng::ScenarioContext& ctx, const eng::Scenario::Args& a) {
  auto* car = ctx.world.FindObjectOfType<CarLevelManager>();
  if (!car) throw eng::ScenarioError("check-car-z: there is no CarLevelManager");
  const float expected = eng::FloatArg(a[0], "check-car-z: the expected z");
  const float actual = car->transform().localPosition().z;
  // The tolerance is relative above 1 and absolute below: an expected 250 allows a difference of
  // 0.025, an expected 0.5 allows 0.0001.
  if (std::abs(actual - expected) > 1e-4f * std::max(1.0f, std::abs(expected))) {
    throw eng::ScenarioError("check failed: car local z: expected " + a[0] + ", actual " +
                             std::to_string(actual));
  }
}

}  // namespace

void AddCarCommands(eng::Scenario& scenario) {
  // The minimum of one argument is what lets CallCar read the method name without a check of its
  // own.
  scenario.AddCommand("call-car", 1, 2, "call-car METHOD [ARG]", CallCar);
  scenario.AddCommand("check-car-z", 1, 1, "check-car-z EXPECTED", CheckCarZ);
}

}  // namespace game
