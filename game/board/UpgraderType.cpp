/*
 * Holds the table that ties an upgrader kind to its texts, top level and models, and to the car's
 * level, setter and saved key. Kind finds a row by enum value and UpgraderTypeFromString finds a
 * kind by text. Both fall back to none, so bad input still gives a row, but its pointers must be
 * checked for null.
 */
#include "game/board/UpgraderType.h"

#include <array>

#include "game/board/Upgrader.h"
#include "game/car/CarLevelManager.h"

namespace game {
namespace {

using C = CarLevelManager;
using U = Upgrader;

// Rows must follow the enum values, since Kind uses the value as index. Report keys are separate
// texts: roller reports car_helper_level. The gun has models but no setter, so it can be shown and
// merged but not fitted.
const std::array<PartKind, 8> kKinds{{
    {UpgraderType::none, "none", "", 4, false, "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {UpgraderType::wheel, "wheel", "wheel", 4, true, "car_wheels_level", &C::wheelLevel,
     &C::SetWheelLevel, "SetWheelLevel", &saved::wheelLevel, &U::wheels},
    {UpgraderType::nitro, "nitro", "nitro", 4, true, "car_nitro_level", &C::nitroLevel,
     &C::SetNitroLevel, "SetNitroLevel", &saved::nitroLevel, &U::nitros},
    {UpgraderType::engine, "engine", "engine", 4, true, "car_engine_level", &C::engineLevel,
     &C::SetEngineLevel, "SetEngineLevel", &saved::engineLevel, &U::engines},
    {UpgraderType::roller, "roller", "roller", 4, true, "car_helper_level", &C::rollerLevel,
     &C::SetRollerLevel, "SetRollerLevel", &saved::rollerLevel, &U::rollers},
    {UpgraderType::digger, "digger", "digger", 2, false, "car_digger_level", &C::diggerLevel,
     &C::SetDiggerlevel, "SetDiggerlevel", &saved::diggerLevel, &U::diggers},
    {UpgraderType::chain, "chain", "chain", 2, false, "car_chain_level", &C::chainLevel,
     &C::SetChainlevel, "SetChainlevel", &saved::chainLevel, &U::chains},
    {UpgraderType::gun, "gun", "", 4, false, "", nullptr, nullptr, nullptr, nullptr, &U::guns},
}};

}  // namespace

std::span<const PartKind> PartKinds() {
  return kKinds;
}

const PartKind& Kind(UpgraderType t) {
  // A negative value becomes a huge index here and so also ends at the none row.
  const auto i = static_cast<size_t>(t);
  return i < kKinds.size() ? kKinds[i] : kKinds[0];
}

UpgraderType UpgraderTypeFromString(const std::string& s) {
  for (const PartKind& k : kKinds) {
    if (*k.typeString && s == k.typeString) return k.type;
  }
  return UpgraderType::none;
}

}  // namespace game
