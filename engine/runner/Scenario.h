#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/CommandTable.h"
#include "engine/runner/Driver.h"

namespace eng {

class World;

// A scenario script: one command a line, '#' starts a comment (but "#12" is an object's id),
// arguments split at spaces with "double quotes" around one that holds spaces. The format is
// in docs/scenarios.md.
class Scenario : public Driver, public CommandTable {
 public:
  Scenario();
  // A name already taken throws std::logic_error: no layer replaces another's command.
  void AddCommand(const std::string& name, int minArgs, int maxArgs, std::string usage,
                  Handler handler) override;

  // The arguments of `name` are checked by `check` as the script loads: a bad one, thrown as
  // ScenarioError, is refused with the file and line before the first frame.
  void CheckAtLoad(const std::string& name, std::function<void(const Args&)> check);

  // Parses the file; returns an error naming the file and line, or "" when it is fine.
  std::string Load(const std::string& path);
  std::string Parse(const std::string& text, const std::string& name);
  // Runs every command; returns "" or the failure naming the script line.
  std::string Run(ScenarioContext& ctx) const;
  // Runs the script with `advance` moving frames; prints and logs a failure. Returns the
  // process exit code: 0, 1 for a failed check or command, 2 for a dump that could not be
  // written.
  int RunForExit(World& world, std::function<void(long)> advance, float dt) const;
  int Drive(World& world, const std::function<void(long)>& advance, float dt) override {
    return RunForExit(world, advance, dt);
  }

  static std::vector<std::string> Split(const std::string& line, std::string& error);
  // A finite number argument; throws ScenarioError naming `what` otherwise.
  static double Number(const std::string& text, const char* what);
  // A number argument that fits a float; throws ScenarioError naming `what` otherwise.
  static float Float(const std::string& text, const char* what);

 private:
  struct Command {
    int minArgs;
    int maxArgs;
    std::string usage;
    Handler handler;
    std::function<void(const Args&)> check;
  };
  struct Line {
    int number;
    std::string name;
    Args args;
  };
  std::map<std::string, Command> commands_;
  std::vector<Line> lines_;
  std::string name_;
};

}  // namespace eng
