/*
 * Turns the records of a run into one JSON document and writes it to a file, replacing what was
 * there. Times are rounded only on the way out; the records keep full precision.
 */
#include "game/autoplay/AutoplayReport.h"

#include <cmath>
#include <fstream>

namespace game {
namespace {

// Seconds to the millisecond keep the reports readable and stable across builds.
double Ms(double s) {
  // For example, 1.23456 becomes 1.235.
  return std::round(s * 1000.0) / 1000.0;
}

}  // namespace

nlohmann::json AutoplayReport::ToJson() const {
  nlohmann::json j;
  j["seed"] = seed;
  j["taps_per_second"] = tapsPerSecond;
  j["ads"] = acceptAds ? "yes" : "no";
  j["income"] = income;
  j["levels"] = nlohmann::json::array();
  for (const LevelRecord& r : levels) {
    j["levels"].push_back({{"level", r.level},
                           {"scene", r.scene},
                           {"seconds", Ms(r.seconds)},
                           {"taps", r.taps},
                           {"buys", r.buys},
                           {"merges", r.merges},
                           {"fits", r.fits},
                           {"income_buys", r.incomeBuys},
                           {"videos", r.videos},
                           {"money_end", r.moneyEnd},
                           {"longest_stall", Ms(r.longestStall)},
                           {"finished", r.finished}});
  }
  if (stalled) {
    j["stalled"] = {{"level", stalled->level},
                    {"scene", stalled->scene},
                    {"seconds", Ms(stalled->seconds)},
                    {"why", stalled->why}};
  } else {
    // The key is written either way, so a reader can test it for null.
    j["stalled"] = nullptr;
  }
  j["economy"] = nlohmann::json::array();
  for (const EconomySample& e : economy) {
    // A sample is a bare array to keep long runs small; readers depend on this order of values.
    j["economy"].push_back({Ms(e.time), e.level, e.money, e.price, e.income});
  }
  return j;
}

std::string AutoplayReport::Write(const std::string& path) const {
  std::ofstream f(path, std::ios::trunc);
  if (f) f << ToJson().dump(1) << "\n";
  // Tested again after writing, so a failed open and a write error seen by then give the same
  // message.
  if (!f) return "cannot write the report '" + path + "'";
  return "";
}

}  // namespace game
