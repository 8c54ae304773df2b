/*
 * Checks that saved values come back valid, that counters and amounts stop at a ceiling, and that
 * winning a level respects it. The first test puts each case through a fresh in-memory store: the
 * value is written raw, looked at through a const store, then read twice through a mutable one.
 * The const look has to come first, because the mutable read replaces a bad value and logs it. The
 * later tests write through the typed helpers, and the last one seeds the store of a whole game
 * before starting it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/autoplay/AutoplayReport.h"
#include "game/flow/SavedState.h"
#include "tests/flow/FlowFixture.h"

namespace game {
namespace {

using Value = eng::PrefStore::Value;
// NaN equals nothing, itself included, so it appears here only as a saved value, never as an
// expected one.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One saved value and what the game reads in its place, through the table entry as the game
// reads it: from a store it may mend, and from one it only sees.
struct Case {
  std::string key;
  Value saved;
  Value restored;
  Value (*read)(eng::PrefStore&);
  Value (*peek)(const eng::PrefStore&);
};

// The entry is a template argument, so the lambdas capture nothing and convert to the plain
// function pointers in Case.
template <const auto& K>
Case Game(Value saved, Value restored) {
  return {K.key, saved, restored, [](eng::PrefStore& s) { return Value(Read(s, K)); },
          [](const eng::PrefStore& s) { return Value(Read(s, K)); }};
}
// A composed key, on an object named "Car" (a dock's key is the name alone).
template <const auto& K>
Case OfCar(Value saved, Value restored) {
  return {KeyOf("Car", K.suffix), saved, restored,
          [](eng::PrefStore& s) { return Value(Read(s, K, "Car")); },
          [](const eng::PrefStore& s) { return Value(Read(s, K, "Car")); }};
}

TEST(SavedStateTest, ABadValueReadsAsTheNearestValidOneOrTheDefaultAndIsMendedOnce) {
  using namespace saved;
  const std::string text = "lots";
  // A value of the wrong type gives the default even when its number would fit: 2.0f for
  // spawnNumber reads as 0, and 500 for money as 0.0f. Negative is not bad everywhere: highScore
  // keeps -5.0f.
  const Case cases[] = {
      Game<spawnNumber>(7, 7),
      Game<spawnNumber>(-5, 0),
      Game<spawnNumber>(INT_MAX, kCounterMax),
      Game<spawnNumber>(2.0f, 0),
      Game<spawnNumber>(kNaN, 0),
      Game<spawnNumber>(kInfinity, 0),
      Game<spawnNumber>(text, 0),
      Game<fakeLevelNumber>(0, 1),
      Game<reachedLevel>(-5, 3),
      Game<soundOn>(5, 1),
      Game<money>(1.0e18f, kMoneyMax),
      Game<money>(-5.0f, 0.0f),
      Game<money>(-kInfinity, 0.0f),
      Game<money>(500, 0.0f),
      Game<money>(text, 0.0f),
      Game<income>(0.0f, 12.5f),
      Game<income>(kNaN, 12.5f),
      Game<incomeMultipler2>(0.5f, 0.5f),
      Game<incomeMultipler2>(-5.0f, 30.0f),
      Game<incomeMultipler2>(50.0f, 30.0f),
      Game<highScore>(-5.0f, -5.0f),
      OfCar<wheelLevel>(-3, 1),
      OfCar<nitroLevel>(9, 4),
      OfCar<diggerLevel>(5, 2),
      OfCar<chainLevel>(3, 2),
      OfCar<chainLevel>(1.0f, 0),
      OfCar<dockLevel>(99, 4),
      OfCar<obstacledMaxPos>(kInfinity, kInfinity),
      OfCar<obstacledMaxPos>(kNaN, kInfinity),
      OfCar<passed>(1, std::string("false")),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " saved as " + ::testing::PrintToString(c.saved));
    const bool bad = !(c.saved == c.restored);
    eng::MemoryStore store;
    store.Write(c.key, c.saved);
    eng::LogCapture log;
    EXPECT_EQ(c.peek(store), c.restored);
    EXPECT_EQ(log.Count("'" + c.key + "'"), 0u) << "a read-only look leaves the store";
    EXPECT_EQ(c.read(store), c.restored);
    // The second read meets the mended value, so the log count below stays at one.
    EXPECT_EQ(c.read(store), c.restored);
    EXPECT_EQ(store.Read(c.key), c.restored) << "saved back";
    EXPECT_EQ(log.Count("'" + c.key + "'"), bad ? 1u : 0u) << ::testing::PrintToString(log.Lines());
  }
}

TEST(SavedStateTest, CountersAndAmountsSaturateAtTheirMaximum) {
  eng::MemoryStore store;
  Write(store, saved::spawnNumber, kCounterMax - 1);
  EXPECT_EQ(Advance(store, saved::spawnNumber), kCounterMax);
  EXPECT_EQ(Advance(store, saved::spawnNumber), kCounterMax);
  // One below the maximum plus a step of 2 would pass it by one.
  Write(store, saved::minute, kCounterMax - 1);
  EXPECT_EQ(Advance(store, saved::minute, 2), kCounterMax);
  Write(store, saved::interWatched, INT_MAX);
  EXPECT_EQ(store.GetInt("InterWatched"), kCounterMax);
  Write(store, saved::money, kInfinity);
  EXPECT_EQ(store.GetFloat("money"), kMoneyMax);
  Write(store, saved::totalEarn, kNaN);
  EXPECT_EQ(store.GetFloat("total_earn"), 0.0f);

  int taps = kCounterMax - 1;
  Tally(taps);
  Tally(taps, kCounterMax);
  EXPECT_EQ(taps, kCounterMax);
}

TEST(SavedStateTest, LevelCountersAtTheirMaximumStayThereWhenALevelIsWon) {
  testing::GameFixture g;
  // Both levels are saved before Start, which loads the scene that depends on them. The win still
  // moves reachedLevel from 3 to 4 while the other counter stays full.
  Write(g.store, saved::fakeLevelNumber, kCounterMax);
  Write(g.store, saved::reachedLevel, 3);
  g.Start();
  g.gm().Success();
  EXPECT_EQ(g.store.GetInt("fakeLevelNumber"), kCounterMax);
  EXPECT_EQ(g.store.GetInt("reachedLevel"), 4);
}

}  // namespace
}  // namespace game
