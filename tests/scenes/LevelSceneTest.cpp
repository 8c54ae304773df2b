#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/board/GameplayController.h"
#include "game/board/Upgrader.h"
#include "game/car/CarLevelManager.h"
#include "game/scenes/GameSetup.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The real game: the build list, systems and services, on a fresh store.
struct GameWorld {
  eng::MemoryStore store;
  eng::World world{store};
  eng::Scenario scenario;

  GameWorld() {
    eng::Log::SetEcho(false);
    InstallGame(world, scenario, eng::Options{});
    world.LoadSceneNow(0);
    for (int i = 0; i < 3; ++i)
      world.Frame(1.0f / 60.0f);
  }
  ~GameWorld() { world.Shutdown(); }
};

TEST(LevelSceneTest, EveryLevelTheUpgradersReachHasAModel) {
  for (int scene : {3, 4}) {
    GameWorld g;
    g.world.LoadSceneNow(scene);
    g.world.Frame(1.0f / 60.0f);
    ASSERT_EQ(g.world.sceneIndex(), scene);
    CarLevelManager& car = *g.world.FindObjectOfType<CarLevelManager>();
    ASSERT_NE(g.world.FindObjectOfType<GameplayController>(), nullptr);
    struct Part {
      void (CarLevelManager::*set)(int);
      int maxLevel;
    } parts[] = {{&CarLevelManager::SetNitroLevel, 4},  {&CarLevelManager::SetWheelLevel, 4},
                 {&CarLevelManager::SetEngineLevel, 4}, {&CarLevelManager::SetRollerLevel, 4},
                 {&CarLevelManager::SetDiggerlevel, 2}, {&CarLevelManager::SetChainlevel, 2}};
    for (const Part& p : parts) {
      for (int l = 0; l <= p.maxLevel; ++l)
        EXPECT_NO_THROW((car.*p.set)(l)) << "scene " << scene << " level " << l;
    }
    EXPECT_TRUE(car.nitros[4]->activeSelf());
    EXPECT_FALSE(car.nitros[3]->activeSelf());
    EXPECT_EQ(car.carLevel, 16);
    // One past the top is a level no upgrader reaches: the setter's call ends there.
    for (const Part& p : parts)
      EXPECT_THROW((car.*p.set)(p.maxLevel + 1), std::exception);

    // The template's looks: one per kind and level, element 0 included.
    eng::SceneObject& copy =
        g.world.Instantiate(*g.world.FindObjectOfType<GameplayController>()->upgraderTemplate);
    Upgrader& u = *copy.GetComponent<Upgrader>();
    for (auto [type, maxLevel] : {std::pair{UpgraderType::wheel, 4},
                                  {UpgraderType::nitro, 4},
                                  {UpgraderType::engine, 4},
                                  {UpgraderType::roller, 4},
                                  {UpgraderType::digger, 2},
                                  {UpgraderType::chain, 2}}) {
      u.upgraderType = type;
      for (int l = 0; l <= maxLevel; ++l)
        EXPECT_NO_THROW(u.SetLevel(l)) << UpgraderTypeName(type) << " " << l;
    }
  }
}

struct Result {
  int code;
  std::string output;
};

Result RunScenario(const std::string& name, const fs::path& data) {
  // The scripts check prices and timings of the game's built-in defaults.
  const std::string cmd = std::string(TAPDRIVE_BINARY) + " --headless --remote-config none" +
                          " --data-dir " + data.string() + " --script " + TAPDRIVE_TEST_DATA +
                          "/scenarios/" + name + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf{};
  while (pipe && fgets(buf.data(), buf.size(), pipe))
    out += buf.data();
  const int status = pipe ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(LevelSceneTest, ScenariosPlayTheRealLevelScenes) {
  for (const char* name : {"car_drive.txt", "board_road.txt", "drive_to_finish.txt"}) {
    const fs::path data = fs::temp_directory_path() / (std::string("tapdrive-level-") + name);
    fs::remove_all(data);
    const Result r = RunScenario(name, data);
    EXPECT_EQ(r.code, 0) << name << "\n" << r.output;
    fs::remove_all(data);
  }
}

}  // namespace
}  // namespace game
