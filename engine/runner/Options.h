#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Command-line options of the game executable.
struct Options {
  bool headless = false;
  float dt = 1.0f / 60.0f;
  std::optional<long> frames;
  std::optional<double> seconds;
  uint32_t seed = 1;
  std::string dataDir;  // empty: the XDG data directory for tapdrive
  std::string script;
  std::string remoteConfig;
  std::string adConfig;
  std::string screenshot;
  int width = 0;  // 0: the default for the mode
  int height = 0;
  bool help = false;
  bool version = false;
};

// Fills `out`; returns an error message for a bad flag or value.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out);
std::string Usage();
// $XDG_DATA_HOME/tapdrive, else ~/.local/share/tapdrive.
std::string DefaultDataDir();

}  // namespace eng
