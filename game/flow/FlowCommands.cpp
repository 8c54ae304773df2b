/*
 * Registers three scenario commands that drive or check the game flow. Each finds what it needs in
 * the context's world when it runs, so it works on whatever scene is loaded by then. Problems are
 * reported by throwing ScenarioError.
 */
#include "game/flow/FlowCommands.h"

#include <functional>
#include <map>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/runner/Scenario.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Tags.h"
#include "game/services/TelemetryLog.h"

namespace game {
namespace {

GameManager& Manager(eng::World& world) {
  auto* gm = world.FindObjectOfType<GameManager>();
  if (!gm) throw eng::ScenarioError("there is no GameManager");
  return *gm;
}

}  // namespace

void AddFlowCommands(eng::Scenario& scenario) {
  scenario.AddCommand("finish-level", 0, 0, "finish-level",
                      [](eng::ScenarioContext& ctx, const eng::Scenario::Args&) {
                        eng::World& world = ctx.world;
                        // The car crossing the finish line, as its trigger would report it.
                        eng::SceneObject* finish = world.FindWithTag(tag::kFinish);
                        eng::Collider* line =
                            finish ? finish->GetComponent<eng::Collider>() : nullptr;
                        // The trigger path needs both a car and a collider on the finish object;
                        // with either absent, Success is called directly on the manager.
                        if (auto* car = world.FindObjectOfType<CarLevelManager>(); car && line) {
                          car->OnTriggerEntry(*line);
                          return;
                        }
                        Manager(world).Success();
                      });
  scenario.AddCommand(
      "check-telemetry-level", 2, 2, "check-telemetry-level NAME LEVEL",
      [](eng::ScenarioContext& ctx, const eng::Scenario::Args& a) {
        auto* log = ctx.world.GetSystem<TelemetryLog>();
        // A missing TelemetryLog and a name with no entry both give an empty result, so they fail
        // with the same message.
        auto last = log ? log->Last(a[0]) : std::nullopt;
        if (!last) throw eng::ScenarioError("check failed: no \"" + a[0] + "\" in the telemetry");
        const std::string actual = last->level ? std::to_string(*last->level) : "none";
        // Compared as text: level 5 matches "5" but not "05", and "none" asserts that the event
        // carried no level.
        if (actual != a[1]) {
          throw eng::ScenarioError("check failed: level of the last \"" + a[0] + "\": expected " +
                                   a[1] + ", actual " + actual);
        }
      });
  scenario.AddCommand(
      "game-manager", 1, 1, "game-manager METHOD",
      [](eng::ScenarioContext& ctx, const eng::Scenario::Args& a) {
        GameManager& gm = Manager(ctx.world);
        // Built on each call because the lambdas refer to the manager just found; the name must
        // match exactly, odd spellings included.
        const std::map<std::string, std::function<void()>> methods{
            {"LoadReachedLevel", [&] { gm.LoadReachedLevel(); }},
            {"Success", [&] { gm.Success(); }},
            {"Fail", [&] { gm.Fail(); }},
            {"EndLevlMultiplierAddToShown", [&] { gm.EndLevlMultiplierAddToShown(); }},
            {"OfferLevelMultiplier", [&] { gm.OfferLevelMultiplier(); }},
            {"AddRewardedShownForUpgraderMultiplier",
             [&] { gm.AddRewardedShownForUpgraderMultiplier(); }},
            {"UpgraderMuliplierOfferDenied", [&] { gm.UpgraderMuliplierOfferDenied(); }},
        };
        auto it = methods.find(a[0]);
        if (it == methods.end())
          throw eng::ScenarioError("GameManager has no method '" + a[0] + "'");
        // A false result from Guard is turned into an error, so a failing method fails the command
        // too.
        if (!ctx.world.Guard(gm, a[0].c_str(), it->second)) {
          throw eng::ScenarioError("GameManager." + a[0] + " failed; see the log");
        }
      });
}

}  // namespace game
