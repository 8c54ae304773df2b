#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/EventParameters.h"

namespace game {

// One call to a telemetry service, as written to telemetry.jsonl (format in docs/telemetry.md).
struct TelemetryRecord {
  std::string service;
  std::string operation;
  std::optional<std::string> event;
  std::optional<int32_t> level;
  // Absent when the call passed no parameters; empty for an empty bag.
  std::optional<std::vector<EventParameters::Entry>> params;
  // Operation-specific values (transaction amounts, a token, a value to sum), in order.
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  uint64_t frame = 0;
  double time = 0.0;

  const EventParameters::Value* FindParam(const std::string& key) const;
  static TelemetryRecord Of(const char* service, const char* operation) {
    TelemetryRecord r;
    r.service = service;
    r.operation = operation;
    return r;
  }
};

// The record as one line of JSON, without the newline.
std::string FormatTelemetryLine(const TelemetryRecord& record);

}  // namespace game
