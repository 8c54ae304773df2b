/*
 * Keeps preferences in memory behind one mutex that every method here locks; reads hand out
 * copies, and other threads see a Transaction as a single step.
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
  values_.insert_or_assign(key, value);
}

void MemoryStore::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  values_.erase(key);
}

void MemoryStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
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
  // Held while writes runs, and writes may call back into this store, so mutex_ must let the same
  // thread lock it again.
  std::lock_guard lock(mutex_);
  auto before = values_;
  try {
    writes();
  } catch (...) {
    // The whole copy goes back, so deleted keys return as well as overwritten ones.
    values_ = std::move(before);
    throw;
  }
}

}  // namespace eng
