#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/SavedState.h"

namespace game {

// A count of the automatic player's steps one step on; like the saved counters it stops at
// their maximum, however long the run.
inline void Tally(int& count, int step = 1) {
  count = step > kCounterMax - count ? kCounterMax : count + step;
}

// What the automatic player saw of one level.
struct LevelRecord {
  int level = 0;  // the level counter shown to the player
  int scene = 0;  // build index
  double startedAt = 0.0;
  double seconds = 0.0;
  int taps = 0;
  int buys = 0;
  int merges = 0;
  int fits = 0;
  int incomeBuys = 0;
  int videos = 0;
  int64_t moneyEnd = 0;
  double longestStall = 0.0;
  bool finished = false;
};

struct StallRecord {
  int level = 0;
  int scene = 0;
  double seconds = 0.0;  // into the level
  std::string why;
};

// Money and the buy price over time, for the balance plots.
struct EconomySample {
  double time = 0.0;
  int level = 0;
  int64_t money = 0;
  int64_t price = 0;  // -1 when the board is full
  float income = 0.0f;
};

struct AutoplayReport {
  uint32_t seed = 0;
  double tapsPerSecond = 0.0;
  bool acceptAds = false;
  std::string income;
  std::vector<LevelRecord> levels;
  std::optional<StallRecord> stalled;
  std::vector<EconomySample> economy;

  nlohmann::json ToJson() const;
  // "" or a message naming the file.
  std::string Write(const std::string& path) const;
};

}  // namespace game
