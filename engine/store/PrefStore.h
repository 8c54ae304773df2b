#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// The persistent key-value store: int, float and string values by key. A value stored
// under another type reads as the caller's default. Writes are seen by every later read at
// once; an on-disk store keeps them until Commit, which the runner calls at every frame end.
class PrefStore {
 public:
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    std::string key;
    Value value;
  };
  // How the latest save went: it worked, the disk or the browser's storage had no room, the
  // browser blocks storage, or something else failed. Read by the player's notice and the exit
  // code; a store that keeps nothing is always ok.
  enum class Health { ok, full, blocked, failed };

  virtual ~PrefStore() = default;

  virtual std::optional<Value> Read(const std::string& key) const = 0;
  virtual void Write(const std::string& key, const Value& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Every entry, sorted by key.
  virtual std::vector<Entry> Entries() const = 0;
  // Runs `writes` as one atomic group: either all of its writes land or none do.
  virtual void Transaction(const std::function<void()>& writes) = 0;
  // Saves every write since the last commit as one transaction; nothing when there is none.
  virtual void Commit() {}
  // Commits, then makes all that is saved survive a power loss (slow: it waits for the disk).
  virtual void Sync() {}
  // The next Commit also syncs: for points that matter (a level won) in the middle of a frame.
  virtual void RequestSync() {}
  virtual Health health() const { return Health::ok; }

  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  void SetInt(const std::string& key, int v) { Write(key, v); }
  void SetFloat(const std::string& key, float v) { Write(key, v); }
  void SetString(const std::string& key, const std::string& v) { Write(key, v); }
  bool HasKey(const std::string& key) const { return Read(key).has_value(); }
};

}  // namespace eng
