#pragma once

#include <sqlite3.h>

#include <memory>

namespace eng {

// The prefs.type column.
constexpr int kStoredInt = 0;
constexpr int kStoredFloat = 1;
constexpr int kStoredString = 2;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// The store's file and its cached statements: SqliteStore::Open reads through it, then the
// writer's thread alone uses it.
struct SqliteConnection {
  // Declared first so that it is closed after the statements are finalized.
  DbPtr db;
  StmtPtr write, erase, eraseAll, entries;
  StmtPtr begin, commit, rollback;
};

// Resets a cached statement when the call is done with it: a statement left stepping holds a
// read lock, and bound text would point at the caller's strings.
class Use {
 public:
  explicit Use(const StmtPtr& s) : s_(s.get()) {}
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

}  // namespace eng
