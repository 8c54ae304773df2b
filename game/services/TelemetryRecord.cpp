/*
 * Writes a telemetry record as one line of JSON by two routes that must give the same text.
 * AppendTelemetryLine first asks NeedsJsonLibrary whether the record holds something the direct
 * writer cannot reproduce; if so the JSON library builds the line, otherwise the pieces go
 * straight into the caller's string. Both routes put service and operation first, then event,
 * level and params where present, then the fields, and frame and time last, so a change to a key
 * or to the order in one route has to be made in the other.
 */
#include "game/services/TelemetryRecord.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

namespace game {
namespace {

// In the library's object a field with one of these names shares a single entry with the line's
// own value, while directly appended text would show the key twice. A new key of the line belongs
// in this list too.
constexpr std::array<std::string_view, 7> kLineKeys{"service", "operation", "event", "level",
                                                    "params",  "frame",     "time"};

nlohmann::ordered_json FieldJson(const TelemetryFields::Value& value) {
  return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

}  // namespace

std::string FormatTelemetryLineWithJson(const TelemetryRecord& record) {
  // The ordered type keeps keys as they were inserted; the plain JSON type would sort them and no
  // longer match the direct writer.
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
  for (const auto& [key, value] : record.fields)
    line[key] = FieldJson(value);
  line["frame"] = record.frame;
  line["time"] = record.time;
  // Invalid UTF-8 in a game text must not lose the whole line.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

// Well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    // Range of the first byte after the lead. Four leads narrow it: 0xE0 and 0xF0 raise the lower
    // bound to shut out overlong forms, 0xED lowers the upper one to shut out surrogates, and 0xF4
    // lowers it to stop at U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // A sequence cut off by the end is invalid, and the loop below would read past the view. With
    // two bytes left of a three-byte form, i + 2 equals the size and the text is refused.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if (b < lo || b > hi) return false;
      // The narrowed range holds for the second byte alone; later ones may be anything from 0x80
      // to 0xBF.
      lo = 0x80;
      hi = 0xBF;
    }
    i += extra + 1;
  }
  return true;
}

// What the direct writer cannot give exactly as the library would: text that is not UTF-8
// (the library replaces it) and a field named like one of the line's own keys.
template <class Value>
bool ValidEntry(const std::string& key, const Value& value) {
  const auto* text = std::get_if<std::string>(&value);
  return ValidUtf8(key) && (!text || ValidUtf8(*text));
}

bool NeedsJsonLibrary(const TelemetryRecord& record) {
  if (!ValidUtf8(record.service) || !ValidUtf8(record.operation)) return true;
  if (record.event && !ValidUtf8(*record.event)) return true;
  if (record.params) {
    for (const auto& [key, value] : *record.params) {
      if (!ValidEntry(key, value)) return true;
    }
  }
  // Reserved names matter for fields only, because they sit at the top level of the line;
  // parameter keys are values inside their own objects.
  for (const auto& [key, value] : record.fields) {
    if (!ValidEntry(key, value)) return true;
    for (std::string_view own : kLineKeys) {
      if (key == own) return true;
    }
  }
  return false;
}

// Escaped as the library escapes with ensure_ascii off.
void AppendString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (const char ch : s) {
    // Where char is signed, bytes of multi-byte characters are negative and would pass the control
    // character test below.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\b':
        out.append("\\b");
        break;
      case '\t':
        out.append("\\t");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\f':
        out.append("\\f");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      default:
        if (c <= 0x1F) {
          std::array<char, 8> buf{};
          std::snprintf(buf.data(), buf.size(), "\\u%04x", static_cast<unsigned>(c));
          out.append(buf.data(), 6);
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

template <class Int>
void AppendInteger(std::string& out, Int value) {
  // The longest 64-bit values take 20 characters, sign included, so the conversion cannot run out
  // of room.
  std::array<char, 24> buf{};
  const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), value).ptr;
  out.append(buf.data(), static_cast<size_t>(end - buf.data()));
}

// The library's own shortest round-trip digits, always with a point or an exponent.
void AppendDouble(std::string& out, double value) {
  // JSON has no way to write infinity or NaN, and the library also prints null for them.
  if (!std::isfinite(value)) {
    out.append("null");
    return;
  }
  std::array<char, 64> buf{};
  const char* end = nlohmann::detail::to_chars(buf.data(), buf.data() + buf.size(), value);
  out.append(buf.data(), static_cast<size_t>(end - buf.data()));
}

// The leading comma means that a member must already stand before this one; the service member
// that opens the line sees to that.
void AppendKey(std::string& out, std::string_view key) {
  out.push_back(',');
  AppendString(out, key);
  out.push_back(':');
}

// A parameter's or a field's value, whichever it holds.
template <class Value>
void AppendValue(std::string& out, const Value& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // bool counts as an integral type, so it has to be tested first or true would come out as
        // 1.
        if constexpr (std::is_same_v<T, bool>) {
          out.append(v ? "true" : "false");
        } else if constexpr (std::is_integral_v<T>) {
          AppendInteger(out, static_cast<int64_t>(v));
        } else if constexpr (std::is_floating_point_v<T>) {
          AppendDouble(out, v);
        } else {
          AppendString(out, v);
        }
      },
      value);
}

}  // namespace

const TelemetryFields::Value* TelemetryFields::Find(std::string_view key) const {
  for (const auto& f : list_) {
    if (f.key == key) return &f.value;
  }
  return nullptr;
}

TelemetryFields::Value& TelemetryFields::Slot(std::string_view key) {
  // Setting a, b and then a again finds the first slot, so the order stays a, b and a holds the
  // later value.
  for (auto& f : list_) {
    if (f.key == key) return f.value;
  }
  Field& f = list_.Append();
  f.key.assign(key);
  return f.value;
}

// Null stands both for a call without parameters and for a key that is not among them.
const EventParameters::Value* TelemetryRecord::FindParam(std::string_view key) const {
  if (!params) return nullptr;
  for (const auto& [k, v] : *params) {
    if (k == key) return &v;
  }
  return nullptr;
}

nlohmann::ordered_json TelemetryRecord::Field(std::string_view key) const {
  const TelemetryFields::Value* value = fields.Find(key);
  return value ? FieldJson(*value) : nlohmann::ordered_json();
}

// Every member has to be cleared here, or a reused record would carry, say, the event of one call
// into the next.
void TelemetryRecord::Reset(const char* serviceName, const char* operationName) {
  service.assign(serviceName);
  operation.assign(operationName);
  event.reset();
  level.reset();
  params.reset();
  fields.clear();
  frame = 0;
  time = 0.0;
}

void AppendTelemetryLine(const TelemetryRecord& record, std::string& out) {
  // The whole record is checked before the first append, so the line comes from one route and is
  // never half of each.
  if (NeedsJsonLibrary(record)) {
    out.append(FormatTelemetryLineWithJson(record));
    return;
  }
  out.append("{\"service\":");
  AppendString(out, record.service);
  AppendKey(out, "operation");
  AppendString(out, record.operation);
  if (record.event) {
    AppendKey(out, "event");
    AppendString(out, *record.event);
  }
  if (record.level) {
    AppendKey(out, "level");
    AppendInteger(out, static_cast<int64_t>(*record.level));
  }
  if (record.params) {
    AppendKey(out, "params");
    out.push_back('[');
    bool first = true;
    for (const auto& [key, value] : *record.params) {
      if (!first) out.push_back(',');
      first = false;
      out.append("{\"key\":");
      AppendString(out, key);
      out.append(",\"type\":\"");
      out.append(ValueTypeName(value));
      out.append("\",\"value\":");
      AppendValue(out, value);
      out.push_back('}');
    }
    out.push_back(']');
  }
  for (const auto& [key, value] : record.fields) {
    AppendKey(out, key);
    AppendValue(out, value);
  }
  AppendKey(out, "frame");
  AppendInteger(out, record.frame);
  AppendKey(out, "time");
  AppendDouble(out, record.time);
  out.push_back('}');
}

std::string FormatTelemetryLine(const TelemetryRecord& record) {
  std::string line;
  AppendTelemetryLine(record, line);
  return line;
}

}  // namespace game
