#include "game/board/UpgraderType.h"

namespace game {

const char* UpgraderTypeName(UpgraderType t) {
  switch (t) {
    case UpgraderType::wheel:
      return "wheel";
    case UpgraderType::nitro:
      return "nitro";
    case UpgraderType::engine:
      return "engine";
    case UpgraderType::roller:
      return "roller";
    case UpgraderType::digger:
      return "digger";
    case UpgraderType::chain:
      return "chain";
    case UpgraderType::gun:
      return "gun";
    case UpgraderType::none:
      break;
  }
  return "none";
}

const char* UpgraderTypeString(UpgraderType t) {
  switch (t) {
    case UpgraderType::wheel:
    case UpgraderType::nitro:
    case UpgraderType::engine:
    case UpgraderType::roller:
    case UpgraderType::digger:
    case UpgraderType::chain:
      return UpgraderTypeName(t);
    default:
      return "";
  }
}

UpgraderType UpgraderTypeFromString(const std::string& s) {
  if (s == "wheel") return UpgraderType::wheel;
  if (s == "nitro") return UpgraderType::nitro;
  if (s == "engine") return UpgraderType::engine;
  if (s == "roller") return UpgraderType::roller;
  if (s == "digger") return UpgraderType::digger;
  if (s == "chain") return UpgraderType::chain;
  return UpgraderType::none;
}

int MaxLevel(UpgraderType t) {
  return (t == UpgraderType::digger || t == UpgraderType::chain) ? 2 : 4;
}

const char* EquipEventKey(UpgraderType t) {
  switch (t) {
    case UpgraderType::wheel:
      return "car_wheels_level";
    case UpgraderType::nitro:
      return "car_nitro_level";
    case UpgraderType::engine:
      return "car_engine_level";
    case UpgraderType::roller:
      return "car_helper_level";
    case UpgraderType::digger:
      return "car_digger_level";
    case UpgraderType::chain:
      return "car_chain_level";
    default:
      return "";
  }
}

}  // namespace game
