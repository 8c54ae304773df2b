#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runner/Options.h"
#include "engine/runner/Runner.h"
#include "engine/runner/Scenario.h"
#include "engine/store/SqliteStore.h"
#include "game/scenes/GameSetup.h"

namespace {

void OnSignal(int) {
  eng::HeadlessRunner::RequestStop();
}

// Creates the data directory and proves it writable; "" or a message for the player.
std::string PrepareDataDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create the data directory '" + dir + "': " + ec.message();
  const std::string probe = dir + "/.write-test";
  {
    std::ofstream f(probe);
    if (!f) return "the data directory '" + dir + "' is not writable";
  }
  std::filesystem::remove(probe, ec);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  eng::Options options;
  if (auto error = eng::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
    std::cerr << "tapdrive: " << *error << "\n"
              << "Try 'tapdrive --help'." << std::endl;
    return 2;
  }
  if (options.help) {
    std::cout << eng::Usage();
    return 0;
  }
  if (options.version) {
    std::cout << "tapdrive " << TAPDRIVE_VERSION << std::endl;
    return 0;
  }
  if (options.dataDir.empty()) options.dataDir = eng::DefaultDataDir();
  if (std::string error = PrepareDataDir(options.dataDir); !error.empty()) {
    std::cerr << "tapdrive: " << error << std::endl;
    return 3;
  }
  if (!eng::Log::SetFile(options.dataDir + "/tapdrive.log")) {
    std::cerr << "tapdrive: cannot write the log in '" << options.dataDir << "'" << std::endl;
    return 3;
  }

  std::unique_ptr<eng::SqliteStore> store;
  try {
    store = eng::SqliteStore::Open(options.dataDir + "/save.db");
  } catch (const std::exception& e) {
    std::cerr << "tapdrive: " << e.what() << std::endl;
    return 3;
  }

  eng::World world(*store, options.seed);
  eng::Scenario scenario;
  game::InstallGame(world, scenario, options);

  bool haveScript = false;
  if (!options.script.empty()) {
    if (std::string error = scenario.Load(options.script); !error.empty()) {
      std::cerr << "tapdrive: " << error << std::endl;
      return 2;
    }
    haveScript = true;
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  if (!options.headless) {
    eng::Log::Write("no window support in this build; running headless");
  }
  eng::Log::Write("tapdrive " TAPDRIVE_VERSION " started, seed " + std::to_string(options.seed));
  if (!world.LoadSceneNow(0)) {
    std::cerr << "tapdrive: the first scene could not be built; see the log" << std::endl;
  }
  eng::HeadlessRunner runner(world, options);
  const int code = runner.Run(haveScript ? &scenario : nullptr);
  eng::Log::Write("tapdrive quit");
  return code;
}
