// Scenario scripts as they run: a short script through the headless runner on the game's first
// scene, in a fresh game each time, at most kFrames frames whatever the script asks for.
#include <algorithm>
#include <cstdio>

#include "engine/runner/Runner.h"
#include "engine/runner/Scenario.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/GameWorld.h"

namespace {

constexpr long kFrames = 240;

// Hands the script a frame budget: what it asks beyond the budget does not run.
class Bounded : public eng::Driver {
 public:
  explicit Bounded(eng::Driver& inner) : inner_(inner) {}
  int Drive(eng::World& world, const std::function<void(long)>& advance, float dt) override {
    return inner_.Drive(
        world,
        [&](long n) {
          const long run = std::clamp(n, 0L, left_);
          left_ -= run;
          advance(run);
        },
        dt);
  }

 private:
  eng::Driver& inner_;
  long left_ = kFrames;
};

// Only the dump commands write files; a fuzzed name could be anywhere.
bool WritesFiles(const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string error;
    const auto tokens = eng::Scenario::Split(text.substr(start, end - start), error);
    if (tokens.size() > 1 && tokens[0].rfind("dump-", 0) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  // dump-state and echo print to stdout; libFuzzer reports on stderr.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);
  if (WritesFiles(text)) return -1;
  fuzz::GameWorld game;
  if (!game.scenario.Parse(text, "fuzz.txt").empty()) return 0;
  if (!game.world->LoadSceneNow(0)) fuzz::Fail("the first scene could not be built");
  eng::HeadlessRunner runner(*game.world, game.options);
  Bounded bounded(game.scenario);
  runner.Run({&bounded});
  return 0;
}
