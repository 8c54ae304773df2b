#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "tests/board/BoardFixture.h"

// The board as the store holds it after every frame, whatever the player does, and a save that
// is never overwritten by a board that has not been restored yet.
namespace game::testing {
namespace {

using T = UpgraderType;

// Level and type string of each dock, as saved.
using Stored = std::vector<std::pair<int, std::string>>;

Stored StoredBoard(BoardFixture& f) {
  Stored s;
  for (int i = 0; i < f.docks; ++i) {
    s.emplace_back(Read(f.store, saved::dockLevel, "dock" + std::to_string(i)),
                   Read(f.store, saved::dockType, "dock" + std::to_string(i) + "type"));
  }
  return s;
}

// Level and type string of each dock, as the scene has it.
Stored SceneBoard(BoardFixture& f) {
  Stored s;
  for (int i = 0; i < f.docks; ++i) {
    const Upgrader* u = f.on(i);
    s.emplace_back(u ? u->level : 0, u ? u->typeString : "");
  }
  return s;
}

eng::SceneObject& Spot(BoardFixture& f) {
  eng::SceneObject& o = f.world.CreateObject("Spot");
  o.transform().SetPosition({0.0f, 0.0f, -3.0f});
  return o;
}

TEST(BoardSaveOnChange, EveryChangeIsStoredInTheFrameItHappens) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 5);
  f.Load();
  f.Put(0, T::engine, 1);
  f.Put(1, T::engine, 1);
  f.Put(3, T::wheel, 2);
  EXPECT_EQ(StoredBoard(f), SceneBoard(f)) << "restored and placed";

  f.SetMoney(1e6f);
  f.board().spawnerButton->Click();
  f.Frames(1);
  EXPECT_EQ(StoredBoard(f), SceneBoard(f)) << "bought";
  const Stored bought = StoredBoard(f);
  EXPECT_EQ(std::count_if(bought.begin(), bought.end(), [](const auto& d) { return d.first != 0; }),
            4);

  f.Drag(f.dockObject(0), f.dockObject(1));
  f.Frames(2);
  EXPECT_EQ(StoredBoard(f)[0].first, 0) << "merged away";
  EXPECT_EQ(StoredBoard(f)[1], std::make_pair(2, std::string("engine")));

  f.Drag(f.dockObject(1), f.carObject());
  EXPECT_EQ(StoredBoard(f)[1].first, 0) << "fitted";
  EXPECT_EQ(StoredBoard(f), SceneBoard(f));

  // Held far from its dock, and flying back after the drop: still saved in its dock.
  eng::Input& input = *f.world.GetSystem<eng::Input>();
  const eng::Camera& cam = *eng::Camera::Main(f.world);
  const auto screen = [&](eng::SceneObject& o) {
    return glm::vec2(cam.WorldToScreenPoint(o.transform().position()));
  };
  eng::SceneObject& spot = Spot(f);
  input.FeedPointer(0, screen(f.dockObject(3)), true);
  f.Frames(1);
  input.FeedPointer(0, screen(spot), true);
  f.Frames(4);
  EXPECT_EQ(StoredBoard(f)[3], std::make_pair(2, std::string("wheel")));
  input.FeedPointer(0, screen(spot), false);
  f.Frames(1);
  EXPECT_EQ(StoredBoard(f)[3], std::make_pair(2, std::string("wheel")));
  f.Frames(90);
  EXPECT_EQ(StoredBoard(f), SceneBoard(f));
  EXPECT_EQ(f.board().BoardFault(), "");
}

TEST(BoardSaveOnChange, ABuyWhileAnUpgraderFliesBackNeverShareItsDock) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 5);
  f.Load();
  const T kinds[] = {T::engine, T::wheel, T::nitro, T::roller, T::engine};
  for (int i = 0; i < f.docks; ++i)
    f.Put(i, kinds[i], i == 4 ? 2 : 1);
  f.SetMoney(1e6f);
  eng::SceneObject& spot = Spot(f);
  f.Drag(f.dockObject(2), spot);  // nothing there: it flies back
  f.board().CheckSpawnable();
  EXPECT_EQ(f.board().spawnCostText->text, "FULL");
  EXPECT_FALSE(f.board().spawnerButton->interactable);
  f.board().SpawnUpgraderReward();
  f.Frames(60);
  EXPECT_EQ(f.upgraders().size(), static_cast<size_t>(f.docks));
  EXPECT_EQ(f.board().BoardFault(), "");
  ASSERT_NE(f.on(2), nullptr);
  EXPECT_EQ(f.on(2)->upgraderType, T::nitro);
}

// Thousands of seeded taps, drags, drops and buys, with returns in flight: after every frame
// each dock holds at most one upgrader and the store holds the board; a reload brings it back.
TEST(BoardSaveOnChange, RandomPlayKeepsOneUpgraderPerDockAndTheStoreInStep) {
  for (const uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    BoardFixture f;
    f.Load();
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    long frame = 0;
    const std::function<void(long)> advance = [&](long n) {
      for (long i = 0; i < n && !::testing::Test::HasFailure(); ++i, ++frame) {
        f.Frames(1);
        ASSERT_EQ(f.board().BoardFault(), "") << "frame " << frame;
        ASSERT_EQ(StoredBoard(f), SceneBoard(f)) << "frame " << frame;
      }
    };
    eng::SceneObject& spot = Spot(f);
    for (int action = 0; action < 600 && !::testing::Test::HasFailure(); ++action) {
      switch (pick(4)) {
        case 0:
          f.SetMoney(1e9f);
          f.board().CheckSpawnable();
          if (f.board().spawnerButton->Clickable()) f.board().spawnerButton->Click();
          advance(pick(3));
          break;
        case 1:
        case 2: {
          eng::SceneObject& from = f.dockObject(pick(f.docks));
          eng::SceneObject* targets[] = {&f.dockObject(pick(f.docks)), &f.carObject(), &spot};
          DragWithPointer(f.world, advance, from, *targets[pick(3)], 1 + pick(12));
          break;
        }
        default:
          advance(pick(12));
      }
    }
    if (::testing::Test::HasFailure()) return;
    const Stored before = SceneBoard(f);
    f.Load(1);
    EXPECT_EQ(SceneBoard(f), before);
    EXPECT_EQ(f.board().BoardFault(), "");
  }
}

TEST(BoardSaveOnChange, ADiggerSavedPastItsTopLevelComesBackAtItAndIsSavedSo) {
  BoardFixture f;
  Write(f.store, saved::spawnNumber, 5);
  Write(f.store, saved::dockLevel, "dock2", 4);
  Write(f.store, saved::dockType, "dock2type", "digger");
  f.Load();
  f.Frames(1);
  ASSERT_NE(f.on(2), nullptr);
  EXPECT_EQ(f.on(2)->upgraderType, T::digger);
  EXPECT_EQ(f.on(2)->level, 2);
  EXPECT_EQ(Read(f.store, saved::dockLevel, "dock2"), 2);
}

// Quitting before the docks have restored their upgraders (the frame that builds the scene, or
// a quit hook during it) or after a restart leaves the store as it was.
TEST(BoardSaveOnChange, AQuitBeforeTheBoardRestoredLeavesTheSave) {
  struct Case {
    const char* name;
    std::function<void(BoardFixture&)> beforeQuit;
  };
  const Case cases[] = {
      {"scene built, no frame yet", [](BoardFixture& f) { f.world.LoadSceneNow(0); }},
      {"next scene built at a frame end",
       [](BoardFixture& f) {
         f.Load(0);
         f.world.LoadScene(1);
         f.Frames(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardFixture f;
    Write(f.store, saved::spawnNumber, 5);
    Write(f.store, saved::dockLevel, "dock1", 3);
    Write(f.store, saved::dockType, "dock1type", "engine");
    Write(f.store, saved::dockLevel, "dock4", 1);
    Write(f.store, saved::dockType, "dock4type", "nitro");
    const Stored saved = StoredBoard(f);
    c.beforeQuit(f);
    f.world.Shutdown();
    EXPECT_EQ(StoredBoard(f), saved);
  }

  BoardFixture f;
  Write(f.store, saved::spawnNumber, 5);
  f.Load();
  f.Put(1, T::engine, 3);
  f.board().Restart();
  f.Frames(1);
  f.world.Shutdown();
  for (const auto& e : f.store.Entries())
    EXPECT_NE(e.key.rfind("dock", 0), 0u) << e.key << " written back after the restart";
}

}  // namespace
}  // namespace game::testing
