/*
 * Turns the command line into an Options, and builds the help text and the default data directory.
 * ParseOptions walks the arguments once and sorts each flag into one of four kinds: switches,
 * numbers checked by ReadNumber, texts stored through a table of member pointers, and the game's
 * own flags, kept as strings in Options::extra. Parsing stops at the first bad flag or value and
 * returns a message for the user; the options read before it stay set.
 */
#include "engine/runner/Options.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace eng {
namespace {

// Bounds that keep every frame count a run computes well inside a long.
constexpr double kMaxSeconds = 1e9;
constexpr double kMinDt = 1e-6;

// Accepts the text only when strtol uses all of it: "12x" leaves end on the x and fails. errno is
// cleared first because strtol sets it on overflow but does not reset it on success. A failure
// leaves `out` as it was.
bool ParseLong(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // strtod also reads "inf" and "nan", and a nan would pass the callers' range tests, as comparing
  // it is false either way; isfinite turns both away.
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Flags that take a path or a name, and the option each fills.
struct TextFlag {
  const char* name;
  // A pointer to a member, so a table entry can name the field to fill in whichever Options is
  // being parsed.
  std::string Options::*field;
};
const std::array<TextFlag, 6> kTextFlags = {{{"--data-dir", &Options::dataDir},
                                             {"--script", &Options::script},
                                             {"--remote-config", &Options::remoteConfig},
                                             {"--ad-config", &Options::adConfig},
                                             {"--screenshot", &Options::screenshot},
                                             {"--profile", &Options::profile}}};

// Must name the same flags as the branches of ReadNumber: one listed here alone would take its
// value and drop it without a message.
bool IsNumberFlag(const std::string& a) {
  return a == "--dt" || a == "--frames" || a == "--seconds" || a == "--seed" || a == "--width" ||
         a == "--height" || a == "--scene" || a == "--fps";
}

// The value of a number flag, checked against its range; a message when it is out of it.
std::optional<std::string> ReadNumber(const std::string& a, const std::string& v, Options& out) {
  double d = 0;
  long n = 0;
  if (a == "--dt") {
    if (!ParseDouble(v, d) || d < kMinDt || d > 1.0) {
      return "--dt takes a frame time in seconds from 0.000001 to 1, not '" + v + "'";
    }
    out.dt = static_cast<float>(d);
  } else if (a == "--frames") {
    if (!ParseLong(v, n) || n < 0) return "--frames takes a whole number >= 0, not '" + v + "'";
    out.frames = n;
  } else if (a == "--seconds") {
    if (!ParseDouble(v, d) || d < 0.0 || d > kMaxSeconds) {
      return "--seconds takes a number from 0 to 1e9, not '" + v + "'";
    }
    out.seconds = d;
  } else if (a == "--seed") {
    if (!ParseLong(v, n) || n < 0 || n > 4294967295L) {
      return "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
    }
    out.seed = static_cast<uint32_t>(n);
  } else if (a == "--width" || a == "--height") {
    if (!ParseLong(v, n) || n < 16 || n > 8192) {
      return a + " takes a size in pixels from 16 to 8192, not '" + v + "'";
    }
    (a == "--width" ? out.width : out.height) = static_cast<int>(n);
  } else if (a == "--scene") {
    if (!ParseLong(v, n) || n < 0 || n > 9999) {
      return "--scene takes a build index from 0 to 9999, not '" + v + "'";
    }
    out.scene = static_cast<int>(n);
  } else if (a == "--fps") {
    if (!ParseLong(v, n) || n < 0 || n > 1000) {
      return "--fps takes a frame rate from 0 (no cap) to 1000, not '" + v + "'";
    }
    out.fps = static_cast<int>(n);
  }
  return std::nullopt;
}

}  // namespace

std::string Usage(const std::vector<ExtraFlag>& extra) {
  std::string text =
      "Usage: tapdrive [options]\n\nOptions:\n"
      "  --headless            run the frame loop with no window\n"
      "  --dt SECONDS          fixed frame time when headless (default 0.0166667)\n"
      "  --frames N            run N frames, then quit\n"
      "  --seconds S           run S seconds of game time, then quit\n"
      "  --seed N              seed of the random generator (default 1)\n"
      "  --data-dir DIR        where the save store, log and telemetry live\n"
      "  --script FILE         run a scenario script (see docs/scenarios.md)\n"
      "  --remote-config FILE  remote settings as a JSON object (default: the data directory's\n"
      "                        remote-config.json, else the shipped settings; none: no settings)\n"
      "  --ad-config FILE      behaviour of the simulated ad service (JSON)\n"
      "  --screenshot FILE     write a PNG of the last frame before quitting\n"
      "  --profile FILE        write each frame's stage times, allocations and store commits\n"
      "                        as CSV, and print their p50, p99 and max at the end\n"
      "  --scene N             after the first scene, load the scene of build index N\n"
      "  --width W --height H  window or offscreen size in pixels\n"
      "  --fps N               frame cap in a window (default the display's refresh rate;\n"
      "                        0: none)\n"
      "  --help                this text\n"
      "  --version             the version\n";
  for (const ExtraFlag& f : extra) {
    std::string head = "  " + f.name + (f.valueName.empty() ? "" : " " + f.valueName);
    // A long flag takes a line of its own, so the help always leaves two spaces before the text.
    if (head.size() > 22) {
      text += head + "\n";
      head.clear();
    }
    // Pads to the column where the help starts: "  --autoplay N" is 14 characters and gets 10
    // spaces. After a long flag the emptied head becomes 24 spaces of indent.
    head.resize(24, ' ');
    text += head + f.help + "\n";
  }
  return text;
}

// A variable that is set but empty counts as unset. With neither variable the directory is
// relative to the current one.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::string(xdg) + "/tapdrive";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.local/share/tapdrive";
  }
  return "tapdrive-data";
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out,
                                        const std::vector<ExtraFlag>& extra) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) -> std::optional<std::string> {
      if (i + 1 >= args.size()) return a + " needs a value";
      // `a` stays bound to the flag when i moves on, so the messages name the flag and the loop
      // skips the value. The next argument is taken even with leading dashes, which lets a
      // negative number reach the range checks.
      v = args[++i];
      if (v.empty()) return a + " needs a non-empty value";
      return std::nullopt;
    };
    // Both tables are searched up front, but the branches below decide the order: a built-in flag
    // wins over a game flag of the same name.
    const auto text = std::find_if(kTextFlags.begin(), kTextFlags.end(),
                                   [&a](const TextFlag& f) { return a == f.name; });
    const auto game =
        std::find_if(extra.begin(), extra.end(), [&a](const ExtraFlag& x) { return x.name == a; });
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (IsNumberFlag(a)) {
      if (auto e = value(v)) return e;
      if (auto e = ReadNumber(a, v, out)) return e;
    } else if (text != kTextFlags.end()) {
      if (auto e = value(out.*(text->field))) return e;
    } else if (game != extra.end()) {
      if (!game->valueName.empty()) {
        if (auto e = value(v)) return e;
      }
      // For a switch v is still empty, so the key's presence alone says the flag was given. A
      // repeated flag keeps its last value.
      out.extra[a] = v;
    } else {
      return "unknown option '" + a + "'";
    }
  }
  // Tests whether the options were given, not their values, so --frames 0 with --seconds 5 is
  // refused too. Waiting for the end of the loop makes the order of the two flags irrelevant.
  if (out.frames && out.seconds) return "--frames and --seconds cannot be used together";
  return std::nullopt;
}

}  // namespace eng
