/*
 * Builds the typed getters on the virtual Read: the variant must hold exactly the type asked for,
 * with no conversion, so GetFloat on a stored int 3 returns def, not 3.0.
 */
#include "engine/store/PrefStore.h"

namespace eng {

int PrefStore::GetInt(const std::string& key, int def) const {
  auto v = Read(key);
  if (v && std::holds_alternative<int>(*v)) return std::get<int>(*v);
  return def;
}

float PrefStore::GetFloat(const std::string& key, float def) const {
  auto v = Read(key);
  if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
  return def;
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
  auto v = Read(key);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return def;
}

}  // namespace eng
