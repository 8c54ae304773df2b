#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/runner/Options.h"

namespace game {

// How the automatic player plays: its command-line knobs.
struct AutoplaySettings {
  enum class Income { greedy, balanced };

  bool enabled = false;
  double tapsPerSecond = 4.0;
  bool acceptAds = false;
  Income income = Income::balanced;
  int levels = 0;          // 0: no limit
  std::string reportPath;  // empty: no report
  double stallSeconds = 60.0;
  double maxSeconds = 0.0;  // game time limit of the whole run; 0: none
};

// The flags the automatic player adds to the command line.
const std::vector<eng::ExtraFlag>& AutoplayFlags();
// Reads the flags out of `options`; an error message for a bad value.
std::optional<std::string> ParseAutoplaySettings(const eng::Options& options,
                                                 AutoplaySettings& out);

}  // namespace game
