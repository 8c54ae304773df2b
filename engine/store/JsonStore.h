#pragma once

#include <functional>
#include <string>

#include "engine/store/MemoryStore.h"
#include "engine/store/PrefStore.h"

namespace eng {

// PrefStore kept as one JSON document, for storage that holds a single string per key (the
// browser's localStorage). Every write, or an outermost Transaction, hands the whole document
// to `save`, so the saved copy moves from one complete state to the next and a group of writes
// lands together or not at all. Types round-trip exactly, non-finite floats included.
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
  // If `writes` throws, every entry is put back, nothing is saved and the exception goes on.
  void Transaction(const std::function<void()>& writes) override;

  std::string Document() const;
  int failedSaves() const { return failedSaves_; }

 private:
  // Hands the document to `save`, unless a transaction is open.
  void SaveNow();

  MemoryStore values_;
  Save save_;
  int depth_ = 0;
  int failedSaves_ = 0;
};

}  // namespace eng
