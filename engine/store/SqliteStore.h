#pragma once

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/store/PrefStore.h"

namespace eng {

// The save store cannot be opened or created; the message says why and names the path.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// PrefStore on one SQLite file in WAL mode with synchronous=FULL, so a write (or an outermost
// Transaction) is on disk when the call returns. Failures after Open are logged, never thrown.
// Safe from any thread.
class SqliteStore final : public PrefStore {
 public:
  // Opens or creates the store at `path`. A file that is not a database, fails the integrity
  // check or has an unexpected schema is moved aside to `<path>.corrupt-YYYYMMDD-HHMMSS` (its
  // -wal and -shm files too), logged, and replaced by an empty store. Throws StoreError when
  // the directory is missing or read-only, or the file cannot be opened or created.
  static std::unique_ptr<SqliteStore> Open(const std::string& path);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::optional<Value> Read(const std::string& key) const override;
  void Write(const std::string& key, const Value& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::vector<Entry> Entries() const override;
  // BEGIN IMMEDIATE, `writes`, COMMIT; ROLLBACK and rethrow if `writes` throws. A nested call
  // joins the outer transaction; if it throws, only its own writes are undone. If any write in
  // the transaction fails, the rest are skipped and the whole transaction is rolled back.
  void Transaction(const std::function<void()>& writes) override;

  const std::string& Path() const { return path_; }

 private:
  struct Connection;

  SqliteStore(std::string path, std::unique_ptr<Connection> conn);
  // Throws Unreadable (see the .cpp) when the file's content cannot be used.
  static std::unique_ptr<Connection> Connect(const std::string& path);
  void Nested(const std::function<void()>& writes);
  // False when the open transaction has failed, so its remaining writes are skipped.
  bool CanWrite();
  // Logs "could not <what>"; inside a transaction it also dooms the whole transaction.
  void Failed(const std::string& what, const std::string& error);
  void RollbackIfOpen();

  std::string path_;
  std::unique_ptr<Connection> conn_;
  // Recursive so that `writes` can call back into the store while Transaction holds the lock.
  mutable std::recursive_mutex mutex_;
  int depth_ = 0;
  // A write in the open transaction failed; SQLite may already have rolled it back.
  bool doomed_ = false;
};

}  // namespace eng
