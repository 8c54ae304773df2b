#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/store/PrefStore.h"

namespace game {

// Saved counters stop here: far enough inside int that the step past it cannot overflow.
inline constexpr int kCounterMax = 1'000'000'000;
// The balance and the income: whole numbers a float holds exactly and 32-bit money arithmetic
// cannot overflow.
inline constexpr float kMoneyMax = 2.0e9f;
// Running sums (money earned and spent, seconds played, cost factors).
inline constexpr float kTotalMax = 1.0e15f;
inline constexpr float kFiniteMax = std::numeric_limits<float>::max();
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Where a level key's top comes from: its own `max`, or the part-kind table (UpgraderType.cpp),
// the top of the kind whose saved level it is or the highest top of any kind (a dock holds any).
enum class LevelTop : uint8_t { own, partKind, anyKind };

// Every saved key of the game with its type, the default used at every read and the range of
// valid values: a read mends anything else (see Restore*), a write saturates into it.
struct IntKey {
  const char* key;
  int def;
  int min;
  int max;
};
struct FloatKey {
  const char* key;
  float def;
  float min;
  float max;
  // `min` itself is not valid, only approached: nothing at or below it is near a valid value.
  bool minOpen = false;
};
struct StringKey {
  const char* key;
  const char* def;
};
// A key made of a scene object's name (or an id set in the scene) followed by a suffix.
struct IntSuffixKey {
  const char* suffix;
  int def;
  int min;
  int max;
  LevelTop top = LevelTop::own;
};
struct FloatSuffixKey {
  const char* suffix;
  float def;
  float min;
  float max;
};
struct StringSuffixKey {
  const char* suffix;
  const char* def;
};

namespace saved {

// The build index of the level scene to load; the scene count bounds it at load.
inline constexpr IntKey reachedLevel{"reachedLevel", 3, 3, kCounterMax};
inline constexpr IntKey fakeLevelNumber{"fakeLevelNumber", 1, 1, kCounterMax};
inline constexpr FloatKey money{"money", 0.0f, 0.0f, kMoneyMax};
inline constexpr FloatKey totalEarn{"total_earn", 0.0f, 0.0f, kTotalMax};
inline constexpr FloatKey totalSpend{"total_spend", 0.0f, 0.0f, kTotalMax};
// Income only grows from its start; less would leave a level that pays too little to win.
inline constexpr FloatKey income{"income", 12.5f, 12.5f, kMoneyMax};
inline constexpr FloatKey incomeMultipler{"incomeMultipler", 2.4f, 2.4f, kMoneyMax};
// The income step shrinks from its start toward 0 with every income upgrade.
inline constexpr FloatKey incomeMultipler2{"incomeMultipler2", 30.0f, 0.0f, 30.0f, true};
inline constexpr IntKey spawnNumber{"SpawnNumber", 0, 0, kCounterMax};
inline constexpr FloatKey spawnCostMultiplier{"SpawnCostMultiplier", 10.0f, 0.0f, kTotalMax};
inline constexpr IntKey upgraderSpawnLevel{"upgraderSpawnLevel", 1, 1, 2};
// A position on the track, which may lie behind the origin.
inline constexpr FloatKey highScore{"highScore", 0.0f, -kFiniteMax, kFiniteMax};
inline constexpr IntKey minute{"minute", 0, 0, kCounterMax};
inline constexpr IntKey request{"request", 0, 0, 1};
inline constexpr FloatKey totalTimeSpent{"totalTimeSpent", 0.0f, 0.0f, kTotalMax};
inline constexpr IntKey rewardedWatched{"rewardedWatched", 0, 0, kCounterMax};
inline constexpr IntKey interWatched{"InterWatched", 0, 0, kCounterMax};
// The player's settings, 1 on and 0 off; restarting the progress keeps them.
inline constexpr IntKey soundOn{"soundOn", 1, 0, 1};
inline constexpr IntKey vibrationOn{"vibrationOn", 1, 0, 1};

// A car part's level runs from its starting level to its kind's top.
inline constexpr IntSuffixKey nitroLevel{"nitrolevel", 0, 0, 0, LevelTop::partKind};
inline constexpr IntSuffixKey wheelLevel{"wheelLevel", 1, 1, 0, LevelTop::partKind};
inline constexpr IntSuffixKey engineLevel{"engineLevel", 0, 0, 0, LevelTop::partKind};
inline constexpr IntSuffixKey rollerLevel{"rollerLevel", 0, 0, 0, LevelTop::partKind};
inline constexpr IntSuffixKey diggerLevel{"diggerLevel", 0, 0, 0, LevelTop::partKind};
inline constexpr IntSuffixKey chainLevel{"chainLevel", 0, 0, 0, LevelTop::partKind};
inline constexpr IntSuffixKey lock{"lock", 0, 0, 1};
// Nothing written means no limit; any position but NaN is one.
inline constexpr FloatSuffixKey obstacledMaxPos{"obstacledMaxPos", kInfinity, -kInfinity,
                                                kInfinity};
inline constexpr StringSuffixKey passed{"passed", "false"};
// The question id itself is the key; the game only writes it.
inline constexpr StringSuffixKey question{"", ""};
// A dock's level key and type key are set in the scene (`dockNumber`, `dockNumber2`); level 0
// is an empty dock.
inline constexpr IntSuffixKey dockLevel{"", 0, 0, 0, LevelTop::anyKind};
inline constexpr StringSuffixKey dockType{"", ""};

// The keys of the whole game, not composed with a name: all are checked when the game starts
// (RestoreGameKeys); a new one goes in its list too.
inline constexpr IntKey kGameInts[] = {
    reachedLevel,    fakeLevelNumber, spawnNumber, upgraderSpawnLevel, minute, request,
    rewardedWatched, interWatched,    soundOn,     vibrationOn};
inline constexpr FloatKey kGameFloats[] = {
    money,           totalEarn,        totalSpend,          income,
    incomeMultipler, incomeMultipler2, spawnCostMultiplier, highScore,
    totalTimeSpent};

}  // namespace saved

struct IntRange {
  int min;
  int max;
};
struct FloatRange {
  float min;
  float max;
  bool minOpen = false;
};

// The value saved under `key`, valid for its range: a number outside it becomes the nearest
// valid one; NaN, an infinity where the range is finite, a number of the other type or text
// where a number is expected becomes the default, as nothing valid is near. With `mend`, such a
// value is logged in one line naming the key and saved back, so it is reported once.
int RestoreInt(const eng::PrefStore& s, eng::PrefStore* mend, const std::string& key, int def,
               IntRange r);
float RestoreFloat(const eng::PrefStore& s, eng::PrefStore* mend, const std::string& key, float def,
                   FloatRange r);
std::string RestoreString(const eng::PrefStore& s, eng::PrefStore* mend, const std::string& key,
                          const char* def);
// Reads every key of saved::kGameInts and kGameFloats, so each bad one is mended and logged once
// at the start; a composed key is mended where its object restores it.
void RestoreGameKeys(eng::PrefStore& s);
// A value written: saturated into the range, the default where nothing valid is near.
float FitFloat(float v, float def, FloatRange r);

// The range of a composed int key, its top taken from the part-kind table where it says so.
IntRange RangeOf(const IntSuffixKey& k);

// Any store, seen read-write or read-only.
template <class S>
concept SavedStore = std::derived_from<std::remove_const_t<S>, eng::PrefStore>;

inline eng::PrefStore* Mender(eng::PrefStore& s) {
  return &s;
}
// A store seen read-only gets valid values but keeps what it holds.
inline eng::PrefStore* Mender(const eng::PrefStore&) {
  return nullptr;
}

template <SavedStore Store>
int Read(Store& s, IntKey k) {
  return RestoreInt(s, Mender(s), k.key, k.def, {k.min, k.max});
}
template <SavedStore Store>
float Read(Store& s, FloatKey k) {
  return RestoreFloat(s, Mender(s), k.key, k.def, {k.min, k.max, k.minOpen});
}
template <SavedStore Store>
std::string Read(Store& s, StringKey k) {
  return RestoreString(s, Mender(s), k.key, k.def);
}
inline void Write(eng::PrefStore& s, IntKey k, int v) {
  s.SetInt(k.key, std::clamp(v, k.min, k.max));
}
inline void Write(eng::PrefStore& s, FloatKey k, float v) {
  s.SetFloat(k.key, FitFloat(v, k.def, {k.min, k.max, k.minOpen}));
}
inline void Write(eng::PrefStore& s, StringKey k, const std::string& v) {
  s.SetString(k.key, v);
}
// A counter `step` on, stopping at its maximum; returns the count saved.
inline int Advance(eng::PrefStore& s, IntKey k, int step = 1) {
  const int n = Read(s, k);
  const int next = step > k.max - n ? k.max : n + step;
  Write(s, k, next);
  return next;
}

inline std::string KeyOf(const std::string& name, const char* suffix) {
  return name + suffix;
}
template <SavedStore Store>
int Read(Store& s, IntSuffixKey k, const std::string& name) {
  return RestoreInt(s, Mender(s), KeyOf(name, k.suffix), k.def, RangeOf(k));
}
template <SavedStore Store>
float Read(Store& s, FloatSuffixKey k, const std::string& name) {
  return RestoreFloat(s, Mender(s), KeyOf(name, k.suffix), k.def, {k.min, k.max});
}
template <SavedStore Store>
std::string Read(Store& s, StringSuffixKey k, const std::string& name) {
  return RestoreString(s, Mender(s), KeyOf(name, k.suffix), k.def);
}
inline void Write(eng::PrefStore& s, IntSuffixKey k, const std::string& name, int v) {
  const IntRange r = RangeOf(k);
  s.SetInt(KeyOf(name, k.suffix), std::clamp(v, r.min, r.max));
}
inline void Write(eng::PrefStore& s, FloatSuffixKey k, const std::string& name, float v) {
  s.SetFloat(KeyOf(name, k.suffix), FitFloat(v, k.def, {k.min, k.max}));
}
inline void Write(eng::PrefStore& s, StringSuffixKey k, const std::string& name,
                  const std::string& v) {
  s.SetString(KeyOf(name, k.suffix), v);
}

}  // namespace game
