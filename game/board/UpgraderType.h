#pragma once

#include <span>
#include <string>

#include "engine/core/Checked.h"
#include "engine/core/Ptr.h"
#include "game/flow/SavedState.h"

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

class CarLevelManager;
class Upgrader;

// The kind of an upgrader; the values are the ones saved and reported as numbers.
enum class UpgraderType : int {
  none = 0,
  wheel = 1,
  nitro = 2,
  engine = 3,
  roller = 4,
  digger = 5,
  chain = 6,
  gun = 7
};

// Everything the game knows of one kind, in one row: a new kind is a row here and its models.
struct PartKind {
  UpgraderType type;
  const char* name;        // the enumerator's name: the parameter key of the merge report
  const char* typeString;  // saved dock type and popup/offer text; "" for kinds not fitted
  int maxLevel;            // the label shows "MAX" there and merges stop
  bool carPart;            // counts in the car level, drawn at random, offered at question marks
  // Fitting: the equip report's parameter key, the car's level and its setter; a kind that
  // cannot be fitted has none of them.
  const char* equipKey;
  int CarLevelManager::*carLevel;
  void (CarLevelManager::*setLevel)(int);
  const char* setterName;                                  // for the log when a setter's call ends
  const IntSuffixKey* savedLevel;                          // the car's saved level of this part
  eng::List<eng::Ptr<eng::SceneObject>> Upgrader::*looks;  // the upgrader's models by level
};

// Every kind, in the order of their values.
std::span<const PartKind> PartKinds();
const PartKind& Kind(UpgraderType t);
// The kind a saved type string names; none for any other string.
UpgraderType UpgraderTypeFromString(const std::string& s);

inline const char* UpgraderTypeName(UpgraderType t) {
  return Kind(t).name;
}
inline const char* UpgraderTypeString(UpgraderType t) {
  return Kind(t).typeString;
}
inline int MaxLevel(UpgraderType t) {
  return Kind(t).maxLevel;
}
inline const char* EquipEventKey(UpgraderType t) {
  return Kind(t).equipKey;
}

}  // namespace game
