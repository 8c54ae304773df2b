#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "engine/store/PrefStore.h"

namespace eng {

// PrefStore in memory, for tests; nothing outlives the object. Safe from any thread.
class MemoryStore final : public PrefStore {
 public:
  std::optional<Value> Read(const std::string& key) const override;
  void Write(const std::string& key, const Value& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::vector<Entry> Entries() const override;
  // If `writes` throws, every entry is put back as it was and the exception goes on. A nested
  // call that throws undoes only its own writes.
  void Transaction(const std::function<void()>& writes) override;

 private:
  // A key's entry as it was before a write inside a transaction.
  struct Undo {
    std::string key;
    bool present = false;
    Value value;
  };
  void Remember(const std::string& key);
  void UndoTo(size_t mark);

  // Recursive so that `writes` can call back into the store while Transaction holds the lock.
  mutable std::recursive_mutex mutex_;
  std::map<std::string, Value> values_;
  // Kept between transactions, so a transaction that rewrites known keys allocates nothing.
  std::vector<Undo> undo_;
  size_t undoUsed_ = 0;
  int depth_ = 0;
};

}  // namespace eng
