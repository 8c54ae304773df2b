/*
 * Registers the scenario commands that drive the ad service, the remote settings, telemetry and
 * haptics, and that check their state. Each command looks its service up in the context's world
 * when it runs, so registering does not need the services to be there yet. A missing service, an
 * unknown word and a failed check all end in a ScenarioError whose message says what was expected.
 */
#include "game/services/ServiceCommands.h"

#include <cmath>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "game/services/AdService.h"
#include "game/services/Haptics.h"
#include "game/services/RemoteSettings.h"
#include "game/services/TelemetryLog.h"

namespace game {
namespace {

using eng::ScenarioContext;
using eng::ScenarioError;
using Args = eng::Scenario::Args;

// Turns a missing system into a scenario error, so the commands can use the reference without a
// null test.
template <class T>
T& Need(eng::World& world, const char* what) {
  T* system = world.GetSystem<T>();
  if (!system) throw ScenarioError(std::string("no ") + what + " is installed");
  return *system;
}

double Number(const std::string& s, const char* what) {
  return eng::Scenario::Number(s, what);
}

AdAvailability Availability(const std::string& s) {
  if (auto a = ParseAdAvailability(s)) return *a;
  throw ScenarioError("availability is reload, once or never, not '" + s + "'");
}

RewardedResult Outcome(const std::string& s) {
  if (auto r = ParseRewardedResult(s)) return *r;
  throw ScenarioError("the outcome is finished, skipped or failed, not '" + s + "'");
}

// The words must stay the same as those check-ad-showing accepts, because that command compares
// them as text.
const char* ShowingName(AdService::Showing s) {
  switch (s) {
    case AdService::Showing::rewarded:
      return "rewarded";
    case AdService::Showing::interstitial:
      return "interstitial";
    // Leaves the switch for the common return, which also covers a value outside the enumeration.
    case AdService::Showing::none:
      break;
  }
  return "none";
}

// A value as the check compares it: text as is, numbers by value.
nlohmann::json ValueJson(const EventParameters::Value& v) {
  // The visitor builds the JSON from the type actually held, so a number stays a number and
  // SameValue can pick its comparison.
  return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

// The type of the actual value decides the comparison. The number 5 equals "5.0", but the text "5"
// does not. Other types are compared by their JSON form, so a true flag equals "true".
bool SameValue(const nlohmann::json& actual, const std::string& expected) {
  if (actual.is_string()) return actual.get<std::string>() == expected;
  if (actual.is_number()) {
    // stod throws on text with no number in it or one out of range; that counts as a mismatch.
    try {
      size_t used = 0;
      const double e = std::stod(expected, &used);
      // stod stops at the first character it cannot use: "12abc" reads as 12 with 3 of 5
      // characters used, and is refused.
      if (used != expected.size()) return false;
      const double a = actual.get<double>();
      // The tolerance is relative above 1 and absolute below: an expected 2000 allows a difference
      // of 0.002, an expected 0.5 one of 0.000001.
      return std::fabs(a - e) <= 1e-6 * std::max(1.0, std::fabs(e));
    } catch (...) {
      return false;
    }
  }
  return actual.dump() == expected;
}

// One body serves both kinds of ad. The flag is captured by value because the command runs after
// this function has returned.
void AddAvailability(eng::Scenario& s, const std::string& name, bool rewarded) {
  s.AddCommand(name, 1, 2, name + " reload|once|never [LOAD_DELAY]",
               [rewarded](ScenarioContext& ctx, const Args& a) {
                 AdService& ads = Need<AdService>(ctx.world, "ad service");
                 // Stays empty when the argument is left out, which the service can tell from a
                 // delay of 0.
                 std::optional<float> delay;
                 if (a.size() > 1) delay = eng::Scenario::Float(a[1], "the load delay");
                 if (rewarded) {
                   ads.SetRewardedAvailability(Availability(a[0]), delay);
                 } else {
                   ads.SetInterstitialAvailability(Availability(a[0]), delay);
                 }
               });
}

void AddAdCommands(eng::Scenario& s) {
  AddAvailability(s, "ad-rewarded", true);
  AddAvailability(s, "ad-interstitial", false);
  s.AddCommand("ad-next-outcome", 1, 1, "ad-next-outcome finished|skipped|failed",
               [](ScenarioContext& ctx, const Args& a) {
                 Need<AdService>(ctx.world, "ad service").SetNextRewardedOutcome(Outcome(a[0]));
               });
  s.AddCommand("ad-close", 0, 1, "ad-close [finished|skipped|failed]",
               [](ScenarioContext& ctx, const Args& a) {
                 // An empty outcome means that the command named none; a word that is given must
                 // be a valid one.
                 std::optional<RewardedResult> outcome;
                 if (!a.empty()) outcome = Outcome(a[0]);
                 if (!Need<AdService>(ctx.world, "ad service").CloseCurrentAd(outcome)) {
                   throw ScenarioError("no ad is on screen");
                 }
               });
  s.AddCommand("ad-banner", 1, 2, "ad-banner loaded|network-loaded|failed [ERROR]",
               [](ScenarioContext& ctx, const Args& a) {
                 AdService& ads = Need<AdService>(ctx.world, "ad service");
                 if (a[0] == "loaded") {
                   ads.RaiseBannerLoaded();
                 } else if (a[0] == "network-loaded") {
                   ads.RaiseNetworkBannerLoaded();
                 } else if (a[0] == "failed") {
                   // Without an ERROR argument the text comes from the ad service's configuration.
                   ads.RaiseBannerFailed(a.size() > 1 ? a[1] : ads.config().bannerError);
                 } else {
                   throw ScenarioError("ad-banner takes loaded, network-loaded or failed");
                 }
               });
  s.AddCommand("ad-impression", 1, 4,
               "ad-impression none | NETWORK INSTANCE AD_UNIT [REVENUE|none]",
               [](ScenarioContext& ctx, const Args& a) {
                 AdService& ads = Need<AdService>(ctx.world, "ad service");
                 // The single word none raises an impression without a record, unlike a record
                 // that merely lacks its revenue.
                 if (a.size() == 1 && a[0] == "none") {
                   ads.RaiseImpression(std::nullopt);
                   return;
                 }
                 // The registered range of 1 to 4 arguments also lets through two, or one word
                 // other than none, so the count is tested here.
                 if (a.size() < 3)
                   throw ScenarioError("ad-impression needs NETWORK INSTANCE AD_UNIT");
                 ImpressionRecord record{a[0], a[1], a[2], std::nullopt};
                 // Leaving the revenue out and writing none both keep it empty, which is not the
                 // same as 0.
                 if (a.size() == 4 && a[3] != "none") record.revenue = Number(a[3], "the revenue");
                 ads.RaiseImpression(record);
               });
  s.AddCommand("check-ad-showing", 1, 1, "check-ad-showing none|rewarded|interstitial",
               [](ScenarioContext& ctx, const Args& a) {
                 const char* actual =
                     ShowingName(Need<AdService>(ctx.world, "ad service").showing());
                 if (a[0] != actual) {
                   throw ScenarioError("check failed: ad on screen: expected " + a[0] +
                                       ", actual " + actual);
                 }
               });
}

void AddSettingsAndTelemetryCommands(eng::Scenario& s) {
  s.AddCommand("remote-set", 2, 2, "remote-set KEY JSON_VALUE",
               [](ScenarioContext& ctx, const Args& a) {
                 // Read as JSON first: 2.5 becomes a number and true a boolean, while a bare word
                 // such as hello does not parse and is stored as text. A text that looks like a
                 // number needs its JSON quotes.
                 nlohmann::json v = nlohmann::json::parse(a[1], nullptr, false);
                 if (v.is_discarded()) v = a[1];
                 Need<RemoteSettings>(ctx.world, "remote settings").SetValue(a[0], std::move(v));
               });
  s.AddCommand("check-telemetry-count", 2, 2, "check-telemetry-count NAME N",
               [](ScenarioContext& ctx, const Args& a) {
                 const double n = Number(a[1], "the count");
                 const size_t actual = Need<TelemetryLog>(ctx.world, "telemetry").Count(a[0]);
                 // Compared as doubles, so a fractional N such as 2.5 does not match any count.
                 if (static_cast<double>(actual) != n) {
                   throw ScenarioError("check failed: telemetry \"" + a[0] + "\" count: expected " +
                                       a[1] + ", actual " + std::to_string(actual));
                 }
               });
  s.AddCommand(
      "check-telemetry-param", 3, 3, "check-telemetry-param NAME KEY EXPECTED",
      [](ScenarioContext& ctx, const Args& a) {
        // Looks at the latest record of that name only; a value in an earlier one does not satisfy
        // the check.
        auto last = Need<TelemetryLog>(ctx.world, "telemetry").Last(a[0]);
        if (!last) throw ScenarioError("check failed: no telemetry \"" + a[0] + "\"");
        nlohmann::json actual;
        // The event's parameters come before the record's own fields, so a key present in both is
        // read from the parameters.
        if (const auto* v = last->FindParam(a[1])) {
          actual = ValueJson(*v);
        } else if (last->fields.Find(a[1])) {
          // Goes through text to become a JSON value of the kind SameValue takes.
          actual = nlohmann::json::parse(last->Field(a[1]).dump());
        } else {
          throw ScenarioError("check failed: the last \"" + a[0] + "\" has no \"" + a[1] + "\"");
        }
        if (!SameValue(actual, a[2])) {
          throw ScenarioError("check failed: telemetry \"" + a[0] + "\" \"" + a[1] +
                              "\": expected " + a[2] + ", actual " + actual.dump());
        }
      });
}

}  // namespace

// The commands are only registered here; the haptics check compares the total number of pulses so
// far with N when it runs.
void AddServiceCommands(eng::Scenario& s) {
  AddAdCommands(s);
  AddSettingsAndTelemetryCommands(s);
  s.AddCommand("check-haptic-pulses", 1, 1, "check-haptic-pulses N",
               [](ScenarioContext& ctx, const Args& a) {
                 const int actual = Need<Haptics>(ctx.world, "haptics").pulses();
                 if (actual != Number(a[0], "the count")) {
                   throw ScenarioError("check failed: haptic pulses: expected " + a[0] +
                                       ", actual " + std::to_string(actual));
                 }
               });
}

}  // namespace game
