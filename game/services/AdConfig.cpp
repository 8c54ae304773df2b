/*
 * Turns a JSON file into settings by overlaying the keys it contains on the defaults. Load parses
 * the text and hands it to Apply, which walks the sections through small readers; a reader leaves
 * its target alone when the key is absent and throws Invalid when the value is unusable. Apply
 * catches that and returns the message, so callers see a string and not an exception of this type.
 * Keys that no reader asks for are ignored without a message.
 */
#include "game/services/AdConfig.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"

namespace game {
namespace {

struct Invalid {
  std::string what;
};

void ReadSeconds(const nlohmann::json& j, const char* key, float& out) {
  if (!j.contains(key)) return;
  const auto& v = j[key];
  // Beyond a float's range the narrowing below would be undefined.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 ||
      v.get<double>() > std::numeric_limits<float>::max()) {
    throw Invalid{std::string("\"") + key + "\" must be a number of seconds >= 0"};
  }
  out = v.get<float>();
}

void ReadText(const nlohmann::json& j, const char* key, std::string& out) {
  if (!j.contains(key)) return;
  if (!j[key].is_string()) throw Invalid{std::string("\"") + key + "\" must be a text"};
  out = j[key].get<std::string>();
}

// An absent section gives an empty object, so the caller's reads find no keys and keep the current
// values. The object is static because a reference to it is returned.
const nlohmann::json& Section(const nlohmann::json& j, const char* key) {
  static const nlohmann::json empty = nlohmann::json::object();
  if (!j.contains(key)) return empty;
  if (!j[key].is_object()) throw Invalid{std::string("\"") + key + "\" must be an object"};
  return j[key];
}

void ReadUnit(const nlohmann::json& j, AdUnitConfig& unit) {
  if (j.contains("availability")) {
    const auto& v = j["availability"];
    // A value that is not a string takes the same path as an unknown word and gets the same
    // message.
    auto parsed = v.is_string() ? ParseAdAvailability(v.get<std::string>()) : std::nullopt;
    if (!parsed) throw Invalid{"\"availability\" is \"reload\", \"once\" or \"never\""};
    unit.availability = *parsed;
  }
  ReadSeconds(j, "load_delay", unit.loadDelay);
  ReadSeconds(j, "duration", unit.duration);
  ReadText(j, "placement", unit.placement);
}

}  // namespace

std::string AdConfig::Apply(const nlohmann::json& json) {
  if (!json.is_object()) return "the ad configuration must be a JSON object";
  // Work on a copy: with "init_delay" 3 and a later "duration" of -1, the error returns before the
  // assignment below, and initDelay keeps its old value.
  AdConfig next = *this;
  try {
    ReadSeconds(json, "init_delay", next.initDelay);
    const auto& rewardedJson = Section(json, "rewarded");
    ReadUnit(rewardedJson, next.rewarded);
    if (rewardedJson.contains("outcome")) {
      const auto& v = rewardedJson["outcome"];
      auto parsed = v.is_string() ? ParseRewardedResult(v.get<std::string>()) : std::nullopt;
      if (!parsed) throw Invalid{"\"outcome\" is \"finished\", \"skipped\" or \"failed\""};
      next.rewardedOutcome = *parsed;
    }
    ReadUnit(Section(json, "interstitial"), next.interstitial);
    const auto& banner = Section(json, "banner");
    if (banner.contains("loads")) {
      if (!banner["loads"].is_boolean()) throw Invalid{"\"loads\" must be true or false"};
      next.bannerLoads = banner["loads"].get<bool>();
    }
    ReadSeconds(banner, "load_delay", next.bannerDelay);
    ReadText(banner, "error", next.bannerError);
    const auto& impression = Section(json, "impression");
    ReadText(impression, "network", next.impressionNetwork);
    ReadText(impression, "instance", next.impressionInstance);
    if (impression.contains("revenue")) {
      const auto& v = impression["revenue"];
      // A null clears the revenue, while an absent key keeps the current one, 0.0015 by default.
      if (v.is_null()) {
        next.impressionRevenue.reset();
      } else if (v.is_number() && std::isfinite(v.get<double>())) {
        next.impressionRevenue = v.get<double>();
      } else {
        throw Invalid{"\"revenue\" must be a number or null"};
      }
    }
  } catch (const Invalid& e) {
    return e.what;
  }
  *this = next;
  return "";
}

AdConfig AdConfig::Load(const std::string& path) {
  AdConfig config;
  std::ifstream in(path);
  if (!in) {
    eng::Log::Write("ad service: cannot read '" + path + "'; the default behaviour is used");
    return config;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns parse exceptions off; bad text, an empty file included, gives a
  // discarded value instead.
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  const std::string error = json.is_discarded() ? "it is not valid JSON" : config.Apply(json);
  if (!error.empty()) {
    eng::Log::Write("ad service: '" + path + "': " + error + "; the default behaviour is used");
    return AdConfig{};
  }
  return config;
}

}  // namespace game
