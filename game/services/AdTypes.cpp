/*
 * Maps the two ad enums to fixed lower-case words and back. Each name function and its parser must
 * use the same words, so that a value written as text reads back as the same value; the comparison
 * is exact, so "Reload" gives nullopt.
 */
#include "game/services/AdTypes.h"

namespace game {

const char* RewardedResultName(RewardedResult result) {
  switch (result) {
    case RewardedResult::failed:
      return "failed";
    case RewardedResult::skipped:
      return "skipped";
    case RewardedResult::finished:
      return "finished";
  }
  // Reached by a number cast to the enum that matches no enumerator; ParseRewardedResult does not
  // accept this word.
  return "unknown";
}

std::optional<RewardedResult> ParseRewardedResult(const std::string& text) {
  if (text == "failed") return RewardedResult::failed;
  if (text == "skipped") return RewardedResult::skipped;
  if (text == "finished") return RewardedResult::finished;
  return std::nullopt;
}

const char* AdAvailabilityName(AdAvailability availability) {
  switch (availability) {
    case AdAvailability::reload:
      return "reload";
    case AdAvailability::once:
      return "once";
    case AdAvailability::never:
      return "never";
  }
  return "unknown";
}

std::optional<AdAvailability> ParseAdAvailability(const std::string& text) {
  if (text == "reload") return AdAvailability::reload;
  if (text == "once") return AdAvailability::once;
  if (text == "never") return AdAvailability::never;
  return std::nullopt;
}

}  // namespace game
