#pragma once

#include <functional>
#include <string>

#include "engine/store/MemoryStore.h"
#include "engine/store/PrefStore.h"

namespace eng {

// PrefStore kept as one JSON document, for storage that holds a single string per key (the
// browser's localStorage). Writes wait in memory; Commit (the runner's, at every frame end)
// hands the whole document to `save` when something changed since the last save, so a frame
// costs at most one save and an idle one none. A Transaction's writes are in or out of memory
// together and Commit waits for the outermost one to end, so the saved copy moves from one
// complete state to the next. Types round-trip exactly, non-finite floats included.
class JsonStore final : public PrefStore {
 public:
  // How the storage took the document (ok, full, blocked, failed).
  using Save = std::function<Health(const std::string& document)>;
  // Seconds on a steady clock; tests pass their own.
  using Clock = std::function<double()>;
  // After a refusal Commit waits this long before it tries again, doubling up to the longest.
  static constexpr double kFirstRetry = 0.25;
  static constexpr double kLongestRetry = 4.0;

  // `document` is what `save` last received, "" for none. A document that cannot be read is
  // logged and the store starts empty.
  JsonStore(const std::string& document, Save save, Clock now = {});

  std::optional<Value> Read(const std::string& key) const override;
  void Write(const std::string& key, const Value& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::vector<Entry> Entries() const override;
  // If `writes` throws, every entry is put back and the exception goes on.
  void Transaction(const std::function<void()>& writes) override;
  // Saves when something changed since the last save; ignored inside a Transaction. A refused
  // save keeps the change pending; the next tries back off from kFirstRetry to kLongestRetry,
  // and each kind of refusal is logged once.
  void Commit() override;
  // The browser's storage has no stronger save than Commit's, but the page may be closing: it
  // tries at once, backing off or not.
  void Sync() override;
  Health health() const override { return health_; }

  std::string Document() const;
  int failedSaves() const { return failedSaves_; }

 private:
  MemoryStore values_;
  Save save_;
  int depth_ = 0;
  // Written since the last save that went through.
  bool changed_ = false;
  void SaveNow();
  double Now() const;

  Clock now_;
  Health health_ = Health::ok;
  // The kinds of outcome logged so far, one bit each: one line per kind for the page's life.
  unsigned logged_ = 0;
  double retryDelay_ = 0.0;
  double retryAt_ = 0.0;
  int failedSaves_ = 0;
};

}  // namespace eng
