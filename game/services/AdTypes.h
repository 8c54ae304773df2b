#pragma once

#include <optional>
#include <string>

namespace game {

// The outcome of a rewarded video, with the values callers may store as numbers.
enum class RewardedResult : int { failed = 0, skipped = 1, finished = 2 };

// The mediation network's record of one shown ad; revenue may be absent.
struct ImpressionRecord {
  std::string adNetwork;
  std::string instanceName;
  std::string adUnit;
  std::optional<double> revenue;
};

// How an ad kind becomes available: after its load delay and again after each show
// ("reload"), after the delay only ("once"), or never (loading fails).
enum class AdAvailability { reload, once, never };

const char* RewardedResultName(RewardedResult result);
std::optional<RewardedResult> ParseRewardedResult(const std::string& text);
const char* AdAvailabilityName(AdAvailability availability);
std::optional<AdAvailability> ParseAdAvailability(const std::string& text);

}  // namespace game
