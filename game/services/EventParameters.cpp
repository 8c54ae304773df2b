/*
 * Stores report parameters in a list searched from the front, which keeps their insertion order.
 * The Add overloads share one lookup that finds or appends the entry, then overwrite its value.
 */
#include "game/services/EventParameters.h"

namespace game {

EventParameters& EventParameters::Add(std::string_view key, std::string_view value) {
  AssignText(Slot(key), value);
  return *this;
}

EventParameters& EventParameters::Add(std::string_view key, const std::string& value) {
  return Add(key, std::string_view(value));
}

// A null pointer is stored as empty text.
EventParameters& EventParameters::Add(std::string_view key, const char* value) {
  return Add(key, std::string_view(value ? value : ""));
}

EventParameters& EventParameters::Add(std::string_view key, int32_t value) {
  Slot(key) = value;
  return *this;
}

EventParameters& EventParameters::Add(std::string_view key, double value) {
  Slot(key) = value;
  return *this;
}

const EventParameters::Value* EventParameters::Find(std::string_view key) const {
  for (const auto& [k, v] : entries_) {
    if (k == key) return &v;
  }
  return nullptr;
}

// A new entry may still hold a value from before the list was cleared, so the caller must assign
// one.
EventParameters::Value& EventParameters::Slot(std::string_view key) {
  for (auto& [k, v] : entries_) {
    if (k == key) return v;
  }
  Entry& entry = entries_.Append();
  entry.first.assign(key);
  return entry.second;
}

const char* ValueTypeName(const EventParameters::Value& value) {
  // The cases follow the order of the types in Value; changing that order means changing them
  // here.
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
