/*
 * Holds one JSON object of settings and answers typed lookups from it, with the caller's default
 * as the fallback. Both loads clear the old state before they look at the new values, so a failed
 * load leaves no values rather than stale ones. The getters share Find for the lookup and
 * ReportWrongType for a value that does not fit, and both use the set of reported keys to log a
 * key once.
 */
#include "game/services/RemoteSettings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"

namespace game {

bool RemoteSettings::LoadFile(const std::string& path) {
  Clear();
  // Set after Clear, which empties it, and before the file is opened, so that later log lines can
  // name a file that failed.
  source_ = path;
  std::ifstream in(path);
  if (!in) {
    unreadable_ = true;
    eng::Log::Write("remote settings: cannot read '" + path + "'; every lookup gives its default");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off: malformed text gives a discarded value, which is
  // tested next.
  nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    unreadable_ = true;
    eng::Log::Write("remote settings: '" + path +
                    "' is not a JSON object; every lookup gives its default");
    return false;
  }
  values_ = std::move(parsed);
  return true;
}

bool RemoteSettings::LoadJson(const nlohmann::json& values, const std::string& source) {
  Clear();
  source_ = source;
  if (!values.is_object()) {
    unreadable_ = true;
    eng::Log::Write("remote settings: '" + source + "' is not a JSON object");
    return false;
  }
  values_ = values;
  return true;
}

void RemoteSettings::SetValue(const std::string& key, nlohmann::json value) {
  values_[key] = std::move(value);
  // The new value may be of a wrong type too, so its key may be logged again.
  reported_.erase(key);
}

void RemoteSettings::Clear() {
  // An empty object and not null, so the held value is an object in every state.
  values_ = nlohmann::json::object();
  source_.clear();
  unreadable_ = false;
  reported_.clear();
}

bool RemoteSettings::HasValue(const std::string& key) const {
  return values_.contains(key);
}

// The pointer leads into the held values, so it must not be kept across a load or a Clear.
const nlohmann::json* RemoteSettings::Find(const std::string& key) const {
  auto it = values_.find(key);
  if (it != values_.end()) return &*it;
  // A key missing from a readable file is an ordinary case and is not logged.
  if (unreadable_ && reported_.insert(key).second) {
    eng::Log::Write("remote settings: \"" + key + "\" gives its default: '" + source_ +
                    "' could not be read");
  }
  return nullptr;
}

void RemoteSettings::ReportWrongType(const std::string& key, const char* type) const {
  if (!reported_.insert(key).second) return;
  eng::Log::Write("remote settings: \"" + key + "\" in '" + source_ + "' is not a " + type +
                  "; the default is used");
}

float RemoteSettings::GetFloat(const std::string& key, float defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (!v) return defaultValue;
  if (v->is_number()) {
    const double d = v->get<double>();
    // A value such as 1e39 is finite as a double but beyond the float range, so it gives the
    // default instead of being cast.
    if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
      return static_cast<float>(d);
    }
  }
  ReportWrongType(key, "float");
  return defaultValue;
}

int RemoteSettings::GetInt(const std::string& key, int defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (!v) return defaultValue;
  if (v->is_number()) {
    // A whole number written as 3.0 still reads as 3; 3.5 or out of range does not.
    const double d = v->get<double>();
    const bool whole = v->is_number_integer() || (std::isfinite(d) && d == std::floor(d));
    // Unsigned values are compared as integers, the rest as doubles. 2147483647 is accepted,
    // 2147483648 gives the default.
    const bool fits =
        v->is_number_unsigned()
            ? v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
            : (d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max());
    if (whole && fits) {
      return v->is_number_integer() ? static_cast<int>(v->get<int64_t>()) : static_cast<int>(d);
    }
  }
  ReportWrongType(key, "32-bit integer");
  return defaultValue;
}

bool RemoteSettings::GetBool(const std::string& key, bool defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (!v) return defaultValue;
  // Nothing is converted: 1 or the text "true" counts as a wrong type.
  if (v->is_boolean()) return v->get<bool>();
  ReportWrongType(key, "boolean");
  return defaultValue;
}

std::optional<std::string> RemoteSettings::GetString(
    const std::string& key, std::optional<std::string> defaultValue) const {
  const nlohmann::json* v = Find(key);
  if (!v) return defaultValue;
  if (v->is_string()) return v->get<std::string>();
  ReportWrongType(key, "text");
  return defaultValue;
}

}  // namespace game
