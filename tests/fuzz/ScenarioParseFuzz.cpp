// Scenario scripts as text: every command of the game registered, a script either parses or
// gives one error naming the script and line.
#include "engine/runner/Scenario.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/GameWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  static fuzz::GameWorld game;
  const std::string error = game.scenario.Parse(fuzz::Text(data, size), "fuzz.txt");
  if (!error.empty() && error.rfind("fuzz.txt:", 0) != 0) fuzz::Fail("an error names no line");
  // The number reader every command uses for its arguments.
  std::string splitError;
  for (const std::string& token : eng::Scenario::Split(fuzz::Text(data, size), splitError)) {
    try {
      eng::Scenario::Number(token, "a number");
    } catch (const eng::ScenarioError&) {
    }
  }
  return 0;
}
