/*
 * Each change goes to the inner store first and is counted only after that call returns, so one
 * that throws adds nothing.
 */
#include "engine/runner/CommitCountingStore.h"

namespace eng {

void CommitCountingStore::Write(const std::string& key, const Value& value) {
  inner_.Write(key, value);
  Committed();
}

void CommitCountingStore::DeleteKey(const std::string& key) {
  inner_.DeleteKey(key);
  Committed();
}

void CommitCountingStore::DeleteAll() {
  inner_.DeleteAll();
  Committed();
}

void CommitCountingStore::Transaction(const std::function<void()>& writes) {
  struct Depth {
    explicit Depth(int& d) : d_(d) { ++d_; }
    ~Depth() { --d_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
    int& d_;
  };
  {
    // This scope closes before Committed() runs, so the outermost transaction finds depth 0 and
    // counts once; the destructor restores the depth even when writes throws.
    const Depth inside(depth_);
    inner_.Transaction(writes);
  }
  Committed();
}

}  // namespace eng
