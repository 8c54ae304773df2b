#include "game/services/EventParameters.h"

namespace game {

EventParameters& EventParameters::Add(std::string key, std::string value) {
  return Put(std::move(key), Value(std::move(value)));
}

EventParameters& EventParameters::Add(std::string key, const char* value) {
  return Put(std::move(key), Value(std::string(value ? value : "")));
}

EventParameters& EventParameters::Add(std::string key, int32_t value) {
  return Put(std::move(key), Value(value));
}

EventParameters& EventParameters::Add(std::string key, double value) {
  return Put(std::move(key), Value(value));
}

const EventParameters::Value* EventParameters::Find(const std::string& key) const {
  for (const auto& [k, v] : entries_) {
    if (k == key) return &v;
  }
  return nullptr;
}

EventParameters& EventParameters::Put(std::string key, Value value) {
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = std::move(value);
      return *this;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
  return *this;
}

const char* ValueTypeName(const EventParameters::Value& value) {
  switch (value.index()) {
    case 0:
      return "text";
    case 1:
      return "int32";
    default:
      return "double";
  }
}

}  // namespace game
