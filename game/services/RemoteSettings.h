#pragma once

#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FrameSystem.h"
#include "game/services/RemoteKeys.h"

namespace game {

// The remote-configuration service: typed lookups by key with the caller's default. Values come
// from a JSON object in a file; a missing value, or one that does not read as the type asked
// for, gives the default. Lookups never wait and never fail. Main thread only.
class RemoteSettings : public eng::FrameSystem {
 public:
  RemoteSettings() = default;

  // Replaces the held values with the file's. An unreadable or malformed file leaves no values
  // and is logged once; false then.
  bool LoadFile(const std::string& path);
  // Replaces the held values; `source` names them in log lines. Not an object: no values.
  bool LoadJson(const nlohmann::json& values, const std::string& source);
  // One value, as a later fetch would bring it; components created afterwards see it.
  void SetValue(const std::string& key, nlohmann::json value);
  void Clear();

  float GetFloat(const std::string& key, float defaultValue) const;
  int GetInt(const std::string& key, int defaultValue) const;
  bool GetBool(const std::string& key, bool defaultValue) const;
  // Text lookups pass an absent text as the default.
  std::optional<std::string> GetString(const std::string& key,
                                       std::optional<std::string> defaultValue) const;

  // The lookups of the key table, with its defaults.
  float Get(RemoteFloat k) const { return GetFloat(k.key, k.def); }
  int Get(RemoteInt k) const { return GetInt(k.key, k.def); }
  bool Get(RemoteBool k) const { return GetBool(k.key, k.def); }
  std::optional<std::string> Get(RemoteText k) const { return GetString(k.key, std::nullopt); }

  const std::string& source() const { return source_; }
  bool HasValue(const std::string& key) const;

 private:
  // The held value, or null when there is none; logs a file that could not be read.
  const nlohmann::json* Find(const std::string& key) const;
  void ReportWrongType(const std::string& key, const char* type) const;

  nlohmann::json values_ = nlohmann::json::object();
  std::string source_;
  bool unreadable_ = false;
  // Keys already reported, so a key read by every level scene logs once per run.
  mutable std::set<std::string> reported_;
};

}  // namespace game
