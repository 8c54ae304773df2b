/*
 * Keeps the entries in a map and, while a transaction runs, an undo log of what each write
 * replaced. Write, DeleteKey and DeleteAll call Remember before they touch the map; if the writes
 * throw, Transaction has UndoTo play the log back to where that call began.
 */
#include "engine/store/MemoryStore.h"

namespace eng {

std::optional<PrefStore::Value> MemoryStore::Read(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryStore::Write(const std::string& key, const Value& value) {
  std::lock_guard lock(mutex_);
  Remember(key);
  values_.insert_or_assign(key, value);
}

void MemoryStore::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  Remember(key);
  values_.erase(key);
}

void MemoryStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  for (const auto& entry : values_)
    Remember(entry.first);
  values_.clear();
}

void MemoryStore::Remember(const std::string& key) {
  if (depth_ == 0) return;
  if (undoUsed_ == undo_.size()) undo_.emplace_back();
  Undo& u = undo_[undoUsed_++];
  u.key = key;
  const auto it = values_.find(key);
  u.present = it != values_.end();
  if (u.present) u.value = it->second;
}

void MemoryStore::UndoTo(size_t mark) {
  while (undoUsed_ > mark) {
    // Newest first, so a key written twice ends on its oldest value: 1 set to 2 and then 3 goes
    // back to 2, then to 1.
    const Undo& u = undo_[--undoUsed_];
    if (u.present) {
      values_.insert_or_assign(u.key, u.value);
    } else {
      values_.erase(u.key);
    }
  }
}

std::vector<PrefStore::Entry> MemoryStore::Entries() const {
  std::lock_guard lock(mutex_);
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_)
    entries.push_back({key, value});
  return entries;
}

void MemoryStore::Transaction(const std::function<void()>& writes) {
  std::lock_guard lock(mutex_);
  const size_t mark = undoUsed_;
  ++depth_;
  try {
    writes();
  } catch (...) {
    --depth_;
    UndoTo(mark);
    throw;
  }
  // A nested call keeps its records, since the outer one may still throw and must undo them too.
  if (--depth_ == 0) undoUsed_ = 0;
}

}  // namespace eng
