#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/services/AdTypes.h"

namespace game {

struct AdUnitConfig {
  AdAvailability availability = AdAvailability::reload;
  float loadDelay = 2.0f;  // seconds of game time from initialisation or the last show
  float duration = 5.0f;   // seconds a shown ad stays up when nobody closes it
  std::string placement;
};

// Behaviour of the simulated ad service (file format in docs/scenarios.md).
struct AdConfig {
  float initDelay = 1.0f;
  AdUnitConfig rewarded{AdAvailability::reload, 2.0f, 5.0f, "DefaultRewardedVideo"};
  RewardedResult rewardedOutcome = RewardedResult::finished;
  AdUnitConfig interstitial{AdAvailability::reload, 3.0f, 3.0f, "DefaultInterstitial"};
  bool bannerLoads = true;
  float bannerDelay = 1.0f;
  std::string bannerError = "no fill";
  std::string impressionNetwork = "house_network";
  std::string impressionInstance = "default_instance";
  std::optional<double> impressionRevenue = 0.0015;

  // Reads the keys present in `json` over the current values; "" or what is wrong.
  std::string Apply(const nlohmann::json& json);
  // The file over the defaults; an unreadable or invalid file gives the defaults, logged.
  static AdConfig Load(const std::string& path);
};

}  // namespace game
