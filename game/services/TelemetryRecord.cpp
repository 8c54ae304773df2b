#include "game/services/TelemetryRecord.h"

#include <variant>

namespace game {

const EventParameters::Value* TelemetryRecord::FindParam(const std::string& key) const {
  if (!params) return nullptr;
  for (const auto& [k, v] : *params) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::string FormatTelemetryLine(const TelemetryRecord& record) {
  nlohmann::ordered_json line;
  line["service"] = record.service;
  line["operation"] = record.operation;
  if (record.event) line["event"] = *record.event;
  if (record.level) line["level"] = *record.level;
  if (record.params) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [key, value] : *record.params) {
      nlohmann::ordered_json p;
      p["key"] = key;
      p["type"] = ValueTypeName(value);
      std::visit([&p](const auto& v) { p["value"] = v; }, value);
      list.push_back(std::move(p));
    }
    line["params"] = std::move(list);
  }
  for (const auto& [key, value] : record.fields.items())
    line[key] = value;
  line["frame"] = record.frame;
  line["time"] = record.time;
  // Invalid UTF-8 in a game text must not lose the whole line.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace game
