#pragma once

#include <string>

namespace game {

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

// The enumerator's own name: the parameter key of the merge "upgrade" event.
const char* UpgraderTypeName(UpgraderType t);
// The saved type string of the six kinds that can be fitted ("wheel" ... "chain"); "" for the
// others.
const char* UpgraderTypeString(UpgraderType t);
// The kind a saved type string names; none for any other string.
UpgraderType UpgraderTypeFromString(const std::string& s);
// 2 for digger and chain, 4 for the others: the label shows "MAX" there and merges stop.
int MaxLevel(UpgraderType t);
// The parameter key of the equip "upgrade" event; "" for kinds that cannot be equipped.
const char* EquipEventKey(UpgraderType t);

}  // namespace game
