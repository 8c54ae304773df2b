#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// The parameter bag of a publisher-analytics report: key -> text, 32-bit integer or 64-bit
// float, kept in insertion order. A report without parameters passes no bag at all.
class EventParameters {
 public:
  using Value = std::variant<std::string, int32_t, double>;
  using Entry = std::pair<std::string, Value>;

  // Setting a key again replaces its value where it stands, like a dictionary.
  EventParameters& Add(std::string key, std::string value);
  EventParameters& Add(std::string key, const char* value);
  EventParameters& Add(std::string key, int32_t value);
  EventParameters& Add(std::string key, double value);

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  const Value* Find(const std::string& key) const;

 private:
  EventParameters& Put(std::string key, Value value);
  std::vector<Entry> entries_;
};

// The type names written in telemetry lines: "text", "int32", "double".
const char* ValueTypeName(const EventParameters::Value& value);

}  // namespace game
