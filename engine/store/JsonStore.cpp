/*
 * Loads a saved JSON document into a MemoryStore, serves reads and writes from there, and turns
 * the entries back into one document when it is time to save. Each mutator changes memory and sets
 * changed_; Commit and Sync look at that flag, and at depth_, before SaveNow passes the whole text
 * to the save callback. The outcome then either clears changed_ or sets a retry time, which Commit
 * respects and Sync does not.
 */
#include "engine/store/JsonStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {
namespace {

// JSON has no infinity or NaN: those floats are kept as their names.
nlohmann::json FloatJson(float v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  // The float widens to a double without loss, so the cast back in FloatFrom gives the same float
  // again.
  return v;
}

std::optional<float> FloatFrom(const nlohmann::json& j) {
  if (j.is_number()) {
    // A hand-edited number past a float's range is unreadable, not a wrapped value.
    const double d = j.get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
  }
  if (j == "nan") return std::numeric_limits<float>::quiet_NaN();
  if (j == "inf") return std::numeric_limits<float>::infinity();
  if (j == "-inf") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

// One entry as {"int": 3}, {"float": 1.5} or {"string": "x"}; nullopt for anything else.
std::optional<PrefStore::Value> ValueFrom(const nlohmann::json& j) {
  // Exactly one member, so begin() is valid and {"int": 3, "float": 1.5} is refused rather than
  // read as either.
  if (!j.is_object() || j.size() != 1) return std::nullopt;
  const auto entry = j.begin();
  const std::string& type = entry.key();
  const nlohmann::json& v = entry.value();
  // {"int": 3.0} fails this test, since the parser keeps 3.0 as a floating-point number, and ends
  // as nullopt; a float entry does accept a whole 3.
  if (type == "int" && v.is_number_integer()) {
    // Read by its own sign: 18446744073709551615 taken as signed would pass as -1.
    constexpr auto kMax = std::numeric_limits<int>::max();
    if (v.is_number_unsigned()) {
      const auto n = v.get<uint64_t>();
      if (n > static_cast<uint64_t>(kMax)) return std::nullopt;
      return static_cast<int>(n);
    }
    const auto n = v.get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > kMax) return std::nullopt;
    return static_cast<int>(n);
  }
  if (type == "float") {
    if (auto f = FloatFrom(v)) return *f;
    return std::nullopt;
  }
  if (type == "string" && v.is_string()) return v.get<std::string>();
  return std::nullopt;
}

// What the log says the first time the storage answers `health`.
const char* Outcome(PrefStore::Health health) {
  switch (health) {
    case PrefStore::Health::ok:
      return "save: the browser's storage takes the save again";
    case PrefStore::Health::full:
      return "save: the store could not be kept: the browser's storage is full; the last saved "
             "state stays and saving is tried again every few seconds";
    case PrefStore::Health::blocked:
      return "save: the store could not be kept: the browser blocks storage for this page; "
             "progress lasts only while the page is open";
    case PrefStore::Health::failed:
      break;
  }
  return "save: the store could not be kept; the last saved state stays";
}

}  // namespace

JsonStore::JsonStore(const std::string& document, Save save, Clock now)
    : save_(std::move(save)), now_(std::move(now)) {
  if (document.empty()) return;
  // With exceptions off, malformed text gives a discarded value, which is no object and so fails
  // the test below.
  const nlohmann::json j = nlohmann::json::parse(document, nullptr, false);
  if (!j.is_object() || !j.contains("values") || !j["values"].is_object()) {
    Log::Write("save: the saved document cannot be read; starting with an empty store");
    return;
  }
  for (const auto& [key, entry] : j["values"].items()) {
    if (auto v = ValueFrom(entry)) {
      // Written straight to values_, so changed_ stays false and loading alone never causes a
      // save.
      values_.Write(key, *v);
    } else {
      Log::Write("save: the saved value of '" + key + "' cannot be read; it is left out");
    }
  }
}

std::optional<PrefStore::Value> JsonStore::Read(const std::string& key) const {
  return values_.Read(key);
}

void JsonStore::Write(const std::string& key, const Value& value) {
  values_.Write(key, value);
  changed_ = true;
}

void JsonStore::DeleteKey(const std::string& key) {
  values_.DeleteKey(key);
  changed_ = true;
}

void JsonStore::DeleteAll() {
  values_.DeleteAll();
  changed_ = true;
}

std::vector<PrefStore::Entry> JsonStore::Entries() const {
  return values_.Entries();
}

void JsonStore::Transaction(const std::function<void()>& writes) {
  // A nested call that throws puts the flag back as it was at its own start: if the outer one had
  // already written, changed_ stays true and those writes are still pending.
  const bool changedBefore = changed_;
  ++depth_;
  try {
    values_.Transaction(writes);
  } catch (...) {
    --depth_;
    // The entries are back as they were, so the saved copy still matches them.
    changed_ = changedBefore;
    throw;
  }
  --depth_;
}

std::string JsonStore::Document() const {
  // An explicit object, because an empty store would otherwise give null here, which the
  // constructor refuses as unreadable.
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : values_.Entries()) {
    if (const int* i = std::get_if<int>(&value)) {
      values[key] = {{"int", *i}};
    } else if (const float* f = std::get_if<float>(&value)) {
      values[key] = {{"float", FloatJson(*f)}};
    } else {
      values[key] = {{"string", std::get<std::string>(value)}};
    }
  }
  // Strings the game did not write as UTF-8 must not stop the save.
  return nlohmann::json{{"version", 1}, {"values", values}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonStore::Commit() {
  if (depth_ > 0 || !changed_ || !save_) return;
  if (health_ != Health::ok && Now() < retryAt_) return;
  SaveNow();
}

void JsonStore::Sync() {
  if (depth_ > 0 || !changed_ || !save_) return;
  SaveNow();
}

void JsonStore::SaveNow() {
  const Health outcome = save_(Document());
  // The bits are 1, 2, 4 and 8 for ok, full, blocked and failed. The outcomes full, ok, full log
  // two lines: the last full finds its bit already set.
  const unsigned bit = 1u << static_cast<unsigned>(outcome);
  // The first ok needs no line; one after a refusal does.
  if (outcome != health_ && (logged_ & bit) == 0) {
    Log::Write(Outcome(outcome));
    logged_ |= bit;
  }
  health_ = outcome;
  if (outcome == Health::ok) {
    changed_ = false;
    retryDelay_ = 0.0;
    return;
  }
  ++failedSaves_;
  // Refusals in a row wait 0.25, 0.5, 1, 2, 4 and then 4 seconds each; one met by Sync lengthens
  // the wait too, and a success starts it over.
  retryDelay_ = retryDelay_ == 0.0 ? kFirstRetry : std::min(2.0 * retryDelay_, kLongestRetry);
  retryAt_ = Now() + retryDelay_;
}

double JsonStore::Now() const {
  if (now_) return now_();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace eng
