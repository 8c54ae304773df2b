#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "game/board/GameplayController.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/SavedState.h"
#include "game/presentation/HintDirector.h"
#include "game/scenes/Scenes.h"
#include "tests/flow/FlowFixture.h"

namespace game {
namespace {

using Hint = HintDirector::Hint;

// By priority, as the director's hints are.
const char* const kHints[] = {"Tutorial2", "Tutorial1", "TapHint", "UpgradeHint"};

const char* Name(Hint h) {
  return h == Hint::none ? "none" : kHints[static_cast<int>(h)];
}

// The first level of the real game, with the board and the car's parts saved beforehand.
struct HintWorld : testing::GameFixture {
  void StartLevel() {
    Start();
    world.LoadSceneNow(kFirstLevelScene);
    Frames(2);
  }
  HintDirector& director() { return *world.FindObjectOfType<HintDirector>(); }
  // The hints whose look is on the screen.
  std::string Shown() {
    std::string shown;
    for (const char* name : kHints) {
      eng::SceneObject* look = world.FindPath(std::string("LevelCanvas/") + name + "/Look");
      if (look && look->activeInHierarchy())
        shown += shown.empty() ? name : std::string(" ") + name;
    }
    return shown.empty() ? "none" : shown;
  }
  void Press() {
    eng::Input& input = *world.GetSystem<eng::Input>();
    // On the road in front of the car, away from every button.
    input.FeedPointer(0, {540.0f, 1600.0f}, true);
    Frames(1);
    input.FeedPointer(0, {540.0f, 1600.0f}, false);
    Frames(1);
  }
};

TEST(HintDirectorTest, TheFirstTrueHintByPriorityIsTheOnlyOneShown) {
  struct Case {
    const char* what;
    int nitro;
    std::vector<std::pair<const char*, int>> board;  // saved docks from the first: type, level
    Hint expected;
  } cases[] = {
      {"a new car, an empty board", 0, {}, Hint::buy},
      {"a nitro waits on the board", 0, {{"nitro", 1}}, Hint::drag},
      {"only wheels the car already has", 0, {{"wheel", 1}, {"wheel", 1}}, Hint::buy},
      {"a better wheel, no nitro yet", 0, {{"wheel", 2}}, Hint::drag},
      {"only a digger, no car part", 0, {{"digger", 1}}, Hint::buy},
      {"a car that drives, an empty board", 1, {}, Hint::tap},
      {"a car that drives: its lessons are over", 1, {{"engine", 2}}, Hint::tap},
      {"a full board the car cannot take", 0,
       std::vector<std::pair<const char*, int>>(10, {"wheel", 1}), Hint::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HintWorld g;
    Write(g.store, saved::nitroLevel, "Car", c.nitro);
    for (size_t i = 0; i < c.board.size(); ++i) {
      const std::string dock = "dock" + std::to_string(i);
      Write(g.store, saved::dockLevel, dock, c.board[i].second);
      Write(g.store, saved::dockType, dock + "type", c.board[i].first);
    }
    g.StartLevel();
    EXPECT_EQ(g.director().shown(), c.expected);
    EXPECT_EQ(g.Shown(), Name(c.expected));
  }
}

// The lessons in the order a new player meets them: buy, fit, drive, then upgrade. Presses
// made while another lesson shows do not use up the tap hint.
TEST(HintDirectorTest, TheLessonsFollowOneAnotherAndEachEndsForGood) {
  HintWorld g;
  g.StartLevel();
  EXPECT_EQ(g.Shown(), "Tutorial1");
  for (int i = 0; i < 3; ++i)
    g.Press();
  auto& board = *g.world.FindObjectOfType<GameplayController>();
  board.SpawnUpgrader();
  g.Frames(2);
  EXPECT_EQ(g.Shown(), "Tutorial2");

  auto& car = *g.world.FindObjectOfType<CarLevelManager>();
  car.SetNitroLevel(1);
  g.Frames(1);
  EXPECT_EQ(g.Shown(), "TapHint");
  for (int i = 0; i < 5; ++i)
    g.Press();
  EXPECT_EQ(g.Shown(), "TapHint") << "five presses while it shows";
  g.Press();
  EXPECT_EQ(g.Shown(), "UpgradeHint");
  for (int i = 0; i < 6; ++i)
    g.Press();
  EXPECT_EQ(g.Shown(), "none");

  // Buying again brings no lesson back.
  board.SpawnUpgraderReward();
  g.Frames(2);
  EXPECT_EQ(g.Shown(), "none");
}

}  // namespace
}  // namespace game
