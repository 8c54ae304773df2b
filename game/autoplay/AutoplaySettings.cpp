/*
 * Declares the automatic player's command-line flags and turns their text into settings. Parsing
 * stops at the first bad value and returns a message for the user, while an empty optional means
 * success. Settings are stored as they are read, so after an error the output may be partly
 * filled.
 */
#include "game/autoplay/AutoplaySettings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace game {
namespace {

std::optional<double> Number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  // strtod reports a range error only through errno and does not clear it on success, so an old
  // value would reject a good number.
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // Text left over, as in "4x", is refused, and so are "inf" and "nan", which strtod itself
  // accepts.
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Null means the flag was not given, which differs from a flag with an empty value. The pointer
// leads into the options and lives as long as they do.
const std::string* Flag(const eng::Options& o, const char* name) {
  auto it = o.extra.find(name);
  return it == o.extra.end() ? nullptr : &it->second;
}

}  // namespace

const std::vector<eng::ExtraFlag>& AutoplayFlags() {
  static const std::vector<eng::ExtraFlag> flags{
      {"--autoplay", "", "an automatic player plays through the game's own input"},
      {"--autoplay-taps", "N", "its taps per second (default 4)"},
      {"--autoplay-ads", "yes|no", "whether it accepts rewarded offers (default no)"},
      {"--autoplay-income", "greedy|balanced", "how it buys income (default balanced)"},
      {"--levels", "K", "with --autoplay: end the run after K finished levels"},
      {"--report", "FILE", "with --autoplay: write a JSON report of every level played"},
  };
  return flags;
}

std::optional<std::string> ParseAutoplaySettings(const eng::Options& options,
                                                 AutoplaySettings& out) {
  out.enabled = Flag(options, "--autoplay") != nullptr;
  if (const std::string* v = Flag(options, "--autoplay-taps")) {
    const auto n = Number(*v);
    if (!n || *n < 0.5 || *n > 15.0) {
      return "--autoplay-taps takes taps per second from 0.5 to 15, not '" + *v + "'";
    }
    out.tapsPerSecond = *n;
  }
  if (const std::string* v = Flag(options, "--autoplay-ads")) {
    if (*v != "yes" && *v != "no") return "--autoplay-ads takes yes or no, not '" + *v + "'";
    out.acceptAds = *v == "yes";
  }
  if (const std::string* v = Flag(options, "--autoplay-income")) {
    if (*v != "greedy" && *v != "balanced") {
      return "--autoplay-income takes greedy or balanced, not '" + *v + "'";
    }
    out.income =
        *v == "greedy" ? AutoplaySettings::Income::greedy : AutoplaySettings::Income::balanced;
  }
  if (const std::string* v = Flag(options, "--levels")) {
    const auto n = Number(*v);
    // The range is checked before the cast to int, and the comparison with floor refuses 2.5.
    if (!n || *n < 1 || *n > 10000 || *n != std::floor(*n)) {
      return "--levels takes a whole number of levels from 1 to 10000, not '" + *v + "'";
    }
    out.levels = static_cast<int>(*n);
  }
  if (const std::string* v = Flag(options, "--report")) out.reportPath = *v;
  // Comes after the value checks, so a malformed value is reported ahead of the missing
  // --autoplay.
  if (!out.enabled) {
    for (const char* f :
         {"--autoplay-taps", "--autoplay-ads", "--autoplay-income", "--levels", "--report"}) {
      if (Flag(options, f)) return std::string(f) + " needs --autoplay";
    }
  }
  if (options.seconds) out.maxSeconds = *options.seconds;
  // Frames win when both limits are given: 600 frames of 1/60 s make 10 seconds.
  if (options.frames) out.maxSeconds = static_cast<double>(*options.frames) * options.dt;
  return std::nullopt;
}

}  // namespace game
