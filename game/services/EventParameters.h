#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/core/ReusedList.h"

namespace game {

// The parameter bag of a publisher-analytics report: key -> text, 32-bit integer or 64-bit
// float, kept in insertion order. A report without parameters passes no bag at all. A bag
// cleared and filled again reuses its entries' storage.
class EventParameters {
 public:
  using Value = std::variant<std::string, int32_t, double>;
  using Entry = std::pair<std::string, Value>;
  using List = eng::ReusedList<Entry>;

  // Setting a key again replaces its value where it stands, like a dictionary.
  EventParameters& Add(std::string_view key, std::string_view value);
  EventParameters& Add(std::string_view key, const std::string& value);
  EventParameters& Add(std::string_view key, const char* value);
  EventParameters& Add(std::string_view key, int32_t value);
  EventParameters& Add(std::string_view key, double value);
  void Clear() { entries_.clear(); }

  const List& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  const Value* Find(std::string_view key) const;

 private:
  Value& Slot(std::string_view key);
  List entries_;
};

// Sets a variant that may hold text to `text`, reusing the string it may already hold.
template <class Variant>
void AssignText(Variant& to, std::string_view text) {
  if (auto* s = std::get_if<std::string>(&to)) {
    s->assign(text);
  } else {
    to.template emplace<std::string>(text);
  }
}

// The type names written in telemetry lines: "text", "int32", "double".
const char* ValueTypeName(const EventParameters::Value& value);

}  // namespace game
