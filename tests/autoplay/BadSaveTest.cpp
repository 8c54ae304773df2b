#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/board/UpgraderType.h"
#include "game/flow/SavedState.h"
#include "tests/autoplay/AutoplayRun.h"

namespace game {
namespace {

using Value = eng::PrefStore::Value;

// A saved key of the first level with its type and range: the game-wide keys, the car's part
// levels and reach limit, and the board's docks. (The car's "lock" is written, not restored.)
struct Key {
  std::string key;
  enum class Type { integer, real, text } type;
  double min = 0.0;
  double max = 0.0;
  bool minOpen = false;
};

const std::string kReach = KeyOf("Car", saved::obstacledMaxPos.suffix);
// A dock's type is restored only with an upgrader on it: these docks hold one of level 1, the
// others have their level damaged.
constexpr int kDocks = 10;
constexpr int kFilledDocks = 5;

std::string Dock(int i) {
  return "dock" + std::to_string(i);
}

std::vector<Key> FirstLevelKeys() {
  std::vector<Key> keys;
  for (const IntKey& k : saved::kGameInts)
    keys.push_back({k.key, Key::Type::integer, double(k.min), double(k.max)});
  for (const FloatKey& k : saved::kGameFloats)
    keys.push_back({k.key, Key::Type::real, k.min, k.max, k.minOpen});
  for (const PartKind& kind : PartKinds()) {
    if (!kind.savedLevel) continue;
    const IntRange r = RangeOf(*kind.savedLevel);
    keys.push_back(
        {KeyOf("Car", kind.savedLevel->suffix), Key::Type::integer, double(r.min), double(r.max)});
  }
  keys.push_back({kReach, Key::Type::real, saved::obstacledMaxPos.min, saved::obstacledMaxPos.max});
  const IntRange dock = RangeOf(saved::dockLevel);
  for (int i = 0; i < kDocks; ++i) {
    if (i < kDocks - kFilledDocks) {
      keys.push_back({Dock(i), Key::Type::integer, double(dock.min), double(dock.max)});
    } else {
      keys.push_back({Dock(i) + "type", Key::Type::text});
    }
  }
  return keys;
}

bool Valid(const Key& k, const Value& v) {
  switch (k.type) {
    case Key::Type::integer:
      return std::holds_alternative<int>(v) && std::get<int>(v) >= k.min &&
             std::get<int>(v) <= k.max;
    case Key::Type::real: {
      if (!std::holds_alternative<float>(v)) return false;
      const float f = std::get<float>(v);
      return (k.minOpen ? f > k.min : f >= k.min) && f <= k.max;
    }
    case Key::Type::text:
      return std::holds_alternative<std::string>(v);
  }
  return false;
}

struct Damage {
  const char* name;
  // The bad value for a key of that type; none leaves the key out.
  std::function<std::optional<Value>(Key::Type)> value;
};

TEST(BadSaveTest, EveryBadValueIsLoggedOnceAndSavedValidAndTheFirstLevelIsWon) {
  using T = Key::Type;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Damage damages[] = {
      {"negative",
       [](T t) -> std::optional<Value> {
         if (t == T::text) return std::nullopt;
         return t == T::integer ? Value(-5) : Value(-5.0f);
       }},
      {"huge",
       [](T t) -> std::optional<Value> {
         if (t == T::text) return std::nullopt;
         return t == T::integer ? Value(INT_MAX) : Value(1.0e30f);
       }},
      {"non-finite",
       [nan](T t) -> std::optional<Value> {
         if (t == T::text) return std::nullopt;
         return Value(nan);
       }},
      {"text", [](T) -> std::optional<Value> { return Value(std::string("lots")); }},
      {"wrong type",
       [](T t) -> std::optional<Value> {
         return t == T::integer ? Value(2.0f) : t == T::real ? Value(7) : Value(1);
       }},
  };
  const std::vector<Key> keys = FirstLevelKeys();
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::vector<bool> bad(keys.size());
    eng::LogCapture log;
    AutoplaySettings s;
    s.enabled = true;
    s.levels = 1;
    AutoplayRun run(s, 1, [&](eng::PrefStore& store) {
      for (int i = kDocks - kFilledDocks; i < kDocks; ++i)
        store.SetInt(Dock(i), 1);
      for (size_t i = 0; i < keys.size(); ++i) {
        auto v = d.value(keys[i].type);
        // A valid reach limit short of the finish stops the car there, as it is meant to.
        if (!v || (keys[i].key == kReach && Valid(keys[i], *v))) continue;
        store.Write(keys[i].key, *v);
        bad[i] = !Valid(keys[i], *v);
      }
    });
    EXPECT_EQ(run.code, 0);
    EXPECT_FALSE(run.report.stalled.has_value()) << run.report.stalled->why;
    ASSERT_EQ(run.report.levels.size(), 1u);
    EXPECT_TRUE(run.report.levels[0].finished);
    for (size_t i = 0; i < keys.size(); ++i) {
      const Key& k = keys[i];
      EXPECT_EQ(log.Count("'" + k.key + "'"), bad[i] ? 1u : 0u) << k.key;
      const auto saved = run.store.Read(k.key);
      EXPECT_TRUE(!saved || Valid(k, *saved)) << k.key << " " << ::testing::PrintToString(*saved);
    }
  }
}

}  // namespace
}  // namespace game
