#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// A flag the game adds to the command line; its value lands in Options::extra.
struct ExtraFlag {
  std::string name;       // e.g. "--autoplay"
  std::string valueName;  // e.g. "N"; empty for a switch
  std::string help;
};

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
  std::string profile;  // a CSV of every frame's stages (docs/performance.md)
  // A scene to load once the first scene is built, by build index.
  std::optional<int> scene;
  // Frames a second in a window; unset: the display's refresh rate; 0: no cap.
  std::optional<int> fps;
  int width = 0;  // 0: the default for the mode
  int height = 0;
  bool help = false;
  bool version = false;
  // The game's own flags as given: the value, or "" for a switch.
  std::map<std::string, std::string> extra;
};

// Fills `out`; returns an error message for a bad flag or value.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out,
                                        const std::vector<ExtraFlag>& extra = {});
std::string Usage(const std::vector<ExtraFlag>& extra = {});
// $XDG_DATA_HOME/tapdrive, else ~/.local/share/tapdrive.
std::string DefaultDataDir();

}  // namespace eng
