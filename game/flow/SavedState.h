#pragma once

#include <limits>
#include <string>

#include "engine/store/PrefStore.h"

namespace game {

// Every saved key of the game with its type and the default used at every read.
struct IntKey {
  const char* key;
  int def;
};
struct FloatKey {
  const char* key;
  float def;
};
struct StringKey {
  const char* key;
  const char* def;
};
// A key made of a scene object's name (or an id set in the scene) followed by a suffix.
struct IntSuffixKey {
  const char* suffix;
  int def;
};
struct FloatSuffixKey {
  const char* suffix;
  float def;
};
struct StringSuffixKey {
  const char* suffix;
  const char* def;
};

namespace saved {

inline constexpr IntKey reachedLevel{"reachedLevel", 3};
inline constexpr IntKey fakeLevelNumber{"fakeLevelNumber", 1};
inline constexpr FloatKey money{"money", 0.0f};
inline constexpr FloatKey totalEarn{"total_earn", 0.0f};
inline constexpr FloatKey totalSpend{"total_spend", 0.0f};
inline constexpr FloatKey income{"income", 12.5f};
inline constexpr FloatKey incomeMultipler{"incomeMultipler", 2.4f};
inline constexpr FloatKey incomeMultipler2{"incomeMultipler2", 30.0f};
inline constexpr IntKey spawnNumber{"SpawnNumber", 0};
inline constexpr FloatKey spawnCostMultiplier{"SpawnCostMultiplier", 10.0f};
inline constexpr IntKey upgraderSpawnLevel{"upgraderSpawnLevel", 1};
inline constexpr FloatKey highScore{"highScore", 0.0f};
inline constexpr IntKey minute{"minute", 0};
inline constexpr IntKey request{"request", 0};
inline constexpr FloatKey totalTimeSpent{"totalTimeSpent", 0.0f};
inline constexpr IntKey rewardedWatched{"rewardedWatched", 0};
inline constexpr IntKey interWatched{"InterWatched", 0};
// The player's settings, 1 on and 0 off; restarting the progress keeps them.
inline constexpr IntKey soundOn{"soundOn", 1};
inline constexpr IntKey vibrationOn{"vibrationOn", 1};

inline constexpr IntSuffixKey nitroLevel{"nitrolevel", 0};
inline constexpr IntSuffixKey wheelLevel{"wheelLevel", 1};
inline constexpr IntSuffixKey engineLevel{"engineLevel", 0};
inline constexpr IntSuffixKey rollerLevel{"rollerLevel", 0};
inline constexpr IntSuffixKey diggerLevel{"diggerLevel", 0};
inline constexpr IntSuffixKey chainLevel{"chainLevel", 0};
inline constexpr IntSuffixKey lock{"lock", 0};
inline constexpr FloatSuffixKey obstacledMaxPos{"obstacledMaxPos",
                                                std::numeric_limits<float>::infinity()};
inline constexpr StringSuffixKey passed{"passed", "false"};
// The question id itself is the key; the game only writes it.
inline constexpr StringSuffixKey question{"", ""};
// A dock's level key and type key are set in the scene (`dockNumber`, `dockNumber2`).
inline constexpr IntSuffixKey dockLevel{"", 0};
inline constexpr StringSuffixKey dockType{"", ""};

}  // namespace saved

inline int Read(const eng::PrefStore& s, IntKey k) {
  return s.GetInt(k.key, k.def);
}
inline float Read(const eng::PrefStore& s, FloatKey k) {
  return s.GetFloat(k.key, k.def);
}
inline std::string Read(const eng::PrefStore& s, StringKey k) {
  return s.GetString(k.key, k.def);
}
inline void Write(eng::PrefStore& s, IntKey k, int v) {
  s.SetInt(k.key, v);
}
inline void Write(eng::PrefStore& s, FloatKey k, float v) {
  s.SetFloat(k.key, v);
}
inline void Write(eng::PrefStore& s, StringKey k, const std::string& v) {
  s.SetString(k.key, v);
}

inline std::string KeyOf(const std::string& name, const char* suffix) {
  return name + suffix;
}
inline int Read(const eng::PrefStore& s, IntSuffixKey k, const std::string& name) {
  return s.GetInt(KeyOf(name, k.suffix), k.def);
}
inline float Read(const eng::PrefStore& s, FloatSuffixKey k, const std::string& name) {
  return s.GetFloat(KeyOf(name, k.suffix), k.def);
}
inline std::string Read(const eng::PrefStore& s, StringSuffixKey k, const std::string& name) {
  return s.GetString(KeyOf(name, k.suffix), k.def);
}
inline void Write(eng::PrefStore& s, IntSuffixKey k, const std::string& name, int v) {
  s.SetInt(KeyOf(name, k.suffix), v);
}
inline void Write(eng::PrefStore& s, FloatSuffixKey k, const std::string& name, float v) {
  s.SetFloat(KeyOf(name, k.suffix), v);
}
inline void Write(eng::PrefStore& s, StringSuffixKey k, const std::string& name,
                  const std::string& v) {
  s.SetString(KeyOf(name, k.suffix), v);
}

}  // namespace game
