/*
 * Loads the game's real level scenes, in process for the checks on objects and through the built
 * binary for scripted runs. The in-process tests start from a GameWorld, which installs the game
 * on an empty in-memory store and plays scene 0 before a level replaces it. They then act on the
 * components found in the level and step the world by hand at 60 frames a second, so time passes
 * only through Frame. The scripted runs share none of that state: they start a child process and
 * judge it by exit code, with its output kept for the failure message.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/board/GameplayController.h"
#include "game/board/Question.h"
#include "game/board/Upgrader.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/SavedState.h"
#include "game/obstacles/BallWall.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/Scenes.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The real game: the build list, systems and services, on a fresh store.
struct GameWorld {
  eng::MemoryStore store;
  // The world keeps using the store it is given, so the store is declared first and destroyed
  // last.
  eng::World world{store};
  eng::Scenario scenario;

  GameWorld() {
    eng::Log::SetEcho(false);
    InstallGame(world, scenario, eng::Options{});
    // Scene 0 comes first because it creates objects that are kept across loads; a level loaded
    // later finds them in place.
    world.LoadSceneNow(0);
    for (int i = 0; i < 3; ++i)
      world.Frame(1.0f / 60.0f);
  }
  // Shutdown runs in the destructor's body, while the scenario and the store are still alive.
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
      // A pointer to the setter lets one loop drive six parts whose top levels differ: 4 for four
      // of them, 2 for the digger and the chain.
      void (CarLevelManager::*set)(int);
      int maxLevel;
    } parts[] = {{&CarLevelManager::SetNitroLevel, 4},  {&CarLevelManager::SetWheelLevel, 4},
                 {&CarLevelManager::SetEngineLevel, 4}, {&CarLevelManager::SetRollerLevel, 4},
                 {&CarLevelManager::SetDiggerlevel, 2}, {&CarLevelManager::SetChainlevel, 2}};
    // Levels rise from 0 to the top, so this loop leaves each part at its maximum; the checks
    // after it depend on that.
    for (const Part& p : parts) {
      for (int l = 0; l <= p.maxLevel; ++l)
        EXPECT_NO_THROW((car.*p.set)(l)) << "scene " << scene << " level " << l;
    }
    // Only the model of the current level may show: at nitro level 4, element 4 is on and element
    // 3, shown one step earlier, is off again.
    EXPECT_TRUE(car.nitros[4]->activeSelf());
    EXPECT_FALSE(car.nitros[3]->activeSelf());
    // 16 is the four parts at level 4 (4 x 4); counting the digger and the chain at 2 each would
    // give 20.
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
      // The type is set before the level, since the look depends on both.
      u.upgraderType = type;
      for (int l = 0; l <= maxLevel; ++l)
        EXPECT_NO_THROW(u.SetLevel(l)) << UpgraderTypeName(type) << " " << l;
    }
  }
}

TEST(LevelSceneTest, TheBuildHoldsTheFirstSceneTheMapAndTenLevels) {
  GameWorld g;
  ASSERT_EQ(g.world.sceneCount(), 13);
  // 13 is 3 scenes before the levels plus 10 levels, so the levels have build indices 3 to 12.
  EXPECT_EQ(g.world.sceneCount(), kFirstLevelScene + kLevelCount);
}

// Every level with a car at the top of every part: taps carry it to the finish, the digger and
// the chain take it through each obstacle, and every wall it digs through falls apart whole.
TEST(LevelSceneTest, ATopCarDrivesEveryLevelToTheFinishAndNoWallPartIsLeftHanging) {
  for (int scene = kFirstLevelScene; scene < kFirstLevelScene + kLevelCount; ++scene) {
    GameWorld g;
    g.world.LoadSceneNow(scene);
    g.world.Frame(1.0f / 60.0f);
    CarLevelManager& car = *g.world.FindObjectOfType<CarLevelManager>();
    // Collected before the drive, while the walls still stand, and from inactive walls too. The
    // plain pointers are read again after the drive, so the parts must outlive it.
    std::vector<eng::SceneObject*> parts;
    for (BallWall* wall : g.world.FindObjectsOfType<BallWall>(true)) {
      for (auto& part : wall->childs)
        parts.push_back(part.get());
    }
    // The digger and the chain are left to the loop below, which has to restore them anyway.
    for (auto set : {&CarLevelManager::SetNitroLevel, &CarLevelManager::SetWheelLevel,
                     &CarLevelManager::SetEngineLevel, &CarLevelManager::SetRollerLevel})
      (car.*set)(4);
    eng::Input& input = *g.world.GetSystem<eng::Input>();
    // A fresh save reads 1, and finishing the level makes it 2, which ends the loop. The limit of
    // 60 * 240 = 14,400 frames, four minutes of game time, stops a car that gets stuck.
    for (int frame = 0; frame < 60 * 240 && Read(g.store, saved::fakeLevelNumber) == 1; ++frame) {
      // Each reset trigger takes the tools away; the next obstacle gets them back.
      if (car.diggerLevel < 2) car.SetDiggerlevel(2);
      if (car.chainLevel < 2) car.SetChainlevel(2);
      for (Question* q : g.world.FindObjectsOfType<Question>()) {
        if (q->canvas->activeSelf()) q->NoThanks();
      }
      // The finger is down on one frame in four: 15 taps a second.
      input.FeedPointer(0, {100.0f, 1800.0f}, frame % 4 == 0);
      g.world.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(Read(g.store, saved::fakeLevelNumber), 2)
        << "scene " << scene << " car z " << car.transform().localPosition().z;
    // 150 frames are 2.5 seconds, time for loosened parts to fall before they are judged.
    for (int i = 0; i < 150; ++i)
      g.world.Frame(1.0f / 60.0f);
    for (eng::SceneObject* part : parts) {
      // A part counts as hanging only if it is active, still frozen on every axis and above height
      // 0; hidden, loosened or grounded parts pass.
      const bool locked =
          part->GetComponent<eng::Rigidbody>()->constraints == eng::RigidbodyConstraints::FreezeAll;
      EXPECT_FALSE(part->activeInHierarchy() && locked && part->transform().position().y > 0.0f)
          << "scene " << scene << ": a wall part hangs at " << part->transform().position().x
          << ", " << part->transform().position().y << ", " << part->transform().position().z;
    }
  }
}

struct Result {
  int code;
  std::string output;
};

// Runs the game on one script through a shell and waits for it to end; 2>&1 puts its errors into
// the captured output as well.
Result RunScenario(const std::string& name, const fs::path& data) {
  // The scripts check prices and timings of the game's built-in defaults.
  const std::string cmd = std::string(TAPDRIVE_BINARY) + " --headless --remote-config none" +
                          " --data-dir " + data.string() + " --script " + TAPDRIVE_TEST_DATA +
                          "/scenarios/" + name + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf{};
  // Reads until the child closes its output. A line longer than 511 characters arrives in pieces
  // and is joined again here.
  while (pipe && fgets(buf.data(), buf.size(), pipe))
    out += buf.data();
  const int status = pipe ? pclose(pipe) : -1;
  // A pipe that did not open or a child ended by a signal gives -1, so neither can pass for exit
  // code 0.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(LevelSceneTest, ScenariosPlayTheRealLevelScenes) {
  for (const char* name : {"car_drive.txt", "board_road.txt", "drive_to_finish.txt"}) {
    const fs::path data = fs::temp_directory_path() / (std::string("tapdrive-level-") + name);
    // Removed before the run as well, so a save left by an interrupted run cannot change the
    // outcome.
    fs::remove_all(data);
    const Result r = RunScenario(name, data);
    EXPECT_EQ(r.code, 0) << name << "\n" << r.output;
    fs::remove_all(data);
  }
}

}  // namespace
}  // namespace game
