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
  // False when the document could not be kept (storage full, storage off); logged here.
  using Save = std::function<bool(const std::string& document)>;

  // `document` is what `save` last received, "" for none. A document that cannot be read is
  // logged and the store starts empty.
  JsonStore(const std::string& document, Save save);

  std::optional<Value> Read(const std::string& key) const override;
  void Write(const std::string& key, const Value& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::vector<Entry> Entries() const override;
  // If `writes` throws, every entry is put back and the exception goes on.
  void Transaction(const std::function<void()>& writes) override;
  // Saves when something changed since the last save; ignored inside a Transaction. A refused
  // save keeps the change pending for the next Commit.
  void Commit() override;
  // The browser's storage has no stronger save than Commit's.
  void Sync() override { Commit(); }

  std::string Document() const;
  int failedSaves() const { return failedSaves_; }

 private:
  MemoryStore values_;
  Save save_;
  int depth_ = 0;
  // Written since the last save that went through.
  bool changed_ = false;
  // The last save was refused.
  bool failing_ = false;
  int failedSaves_ = 0;
};

}  // namespace eng
