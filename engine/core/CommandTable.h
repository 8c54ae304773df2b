#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

class World;

// A failed check or a command that cannot run; the runner exits non-zero with it.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Output a command was asked to write (a dump) that could not be written; the run exits 2.
class OutputError : public ScenarioError {
 public:
  using ScenarioError::ScenarioError;
};

struct ScenarioContext {
  World& world;
  std::function<void(long frames)> advanceFrames;
  float dt;
  std::string script;
  int line = 0;
  bool quit = false;
  bool outputFailed = false;  // the script ended on an OutputError
};

// Where a layer registers its scenario commands. The runner's Scenario is the table; input
// and ui add theirs through this, so they do not depend on the runner.
class CommandTable {
 public:
  using Args = std::vector<std::string>;
  using Handler = std::function<void(ScenarioContext&, const Args&)>;

  virtual ~CommandTable() = default;
  // `minArgs`..`maxArgs` arguments are accepted; the line is rejected at load otherwise.
  virtual void AddCommand(const std::string& name, int minArgs, int maxArgs, std::string usage,
                          Handler handler) = 0;
};

}  // namespace eng
