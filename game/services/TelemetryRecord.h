#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/KeptOptional.h"
#include "engine/core/ReusedList.h"
#include "game/services/EventParameters.h"

namespace game {

// An operation's own values in a record (transaction amounts, a token, a value to sum), in
// order; setting a key again replaces its value where it stands.
class TelemetryFields {
 public:
  using Value = std::variant<bool, int64_t, double, std::string>;
  struct Field {
    std::string key;
    Value value;
  };

  template <class T>
  void Set(std::string_view key, const T& value) {
    Value& slot = Slot(key);
    if constexpr (std::is_same_v<T, bool>) {
      slot = value;
    } else if constexpr (std::is_integral_v<T>) {
      slot = static_cast<int64_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      slot = static_cast<double>(value);
    } else {
      AssignText(slot, std::string_view(value));
    }
  }
  const Value* Find(std::string_view key) const;
  void clear() { list_.clear(); }
  bool empty() const { return list_.empty(); }
  const Field* begin() const { return list_.begin(); }
  const Field* end() const { return list_.end(); }

 private:
  Value& Slot(std::string_view key);
  eng::ReusedList<Field> list_;
};

// One call to a telemetry service, as written to telemetry.jsonl (format in docs/telemetry.md).
// A service keeps one and resets it for each call, so its strings' storage is reused.
struct TelemetryRecord {
  std::string service;
  std::string operation;
  eng::KeptOptional<std::string> event;
  std::optional<int32_t> level;
  // Absent when the call passed no parameters; empty for an empty bag.
  eng::KeptOptional<EventParameters::List> params;
  TelemetryFields fields;
  uint64_t frame = 0;
  double time = 0.0;

  const EventParameters::Value* FindParam(std::string_view key) const;
  // A field as JSON (null when absent), for checks.
  nlohmann::ordered_json Field(std::string_view key) const;
  // Empties the record for another call, keeping what its strings and lists hold.
  void Reset(const char* service, const char* operation);
  static TelemetryRecord Of(const char* service, const char* operation) {
    TelemetryRecord r;
    r.Reset(service, operation);
    return r;
  }
};

// Appends the record as one line of JSON, without the newline; allocates nothing once `out`
// has held a line as long.
void AppendTelemetryLine(const TelemetryRecord& record, std::string& out);
std::string FormatTelemetryLine(const TelemetryRecord& record);
// The same line built through the JSON library: what the direct writer matches, and what writes
// the rare line it cannot (text that is not UTF-8, which the library replaces).
std::string FormatTelemetryLineWithJson(const TelemetryRecord& record);

}  // namespace game
