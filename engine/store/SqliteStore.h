#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/store/PrefStore.h"
#include "engine/store/StoreError.h"

namespace eng {

class StoreLock;

// PrefStore on one SQLite file in WAL mode with synchronous=NORMAL. Every value is held in
// memory: reads never touch the file, writes wait there until Commit saves them all in one
// transaction (the runner commits at every frame end). A commit survives the game being
// killed; Sync (level won, leaving for the map, quit) makes it survive a power loss too. A
// commit or sync that fails is logged once, its changes stay in memory and the next Commit
// tries again. `<path>.lock` keeps a second game off the save. Safe from any thread.
class SqliteStore final : public PrefStore {
 public:
  // Opens or creates the store at `path`. A file that is not a database, fails the integrity
  // check or has an unexpected schema is moved aside to `<path>.corrupt-YYYYMMDD-HHMMSS` (its
  // -wal and -shm files too), logged, and replaced by an empty store. Throws StoreInUse when
  // another open store holds the lock, StoreError when the directory is missing or read-only,
  // or the file cannot be opened or created.
  static std::unique_ptr<SqliteStore> Open(const std::string& path);

  // Syncs what is pending, then closes the file and lets go of the lock.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::optional<Value> Read(const std::string& key) const override;
  void Write(const std::string& key, const Value& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::vector<Entry> Entries() const override;
  // `writes` lands in the same commit as a unit. If it throws, its writes are undone in
  // memory and the exception goes on; a nested call that throws undoes only its own.
  void Transaction(const std::function<void()>& writes) override;
  // Ignored inside a Transaction, whose writes must commit whole.
  void Commit() override;
  void Sync() override;
  void RequestSync() override;

  // Commits that reached the file, counted over every store of the process (one load; for a
  // per-frame profile).
  static uint64_t CommitCount() { return commits_.load(std::memory_order_relaxed); }
  const std::string& Path() const { return path_; }

 private:
  struct Connection;
  struct Slot {
    Value value;
    bool present = false;
    // Differs from the file; listed in dirty_ until a commit lands.
    bool dirty = false;
    bool listed = false;
  };
  using Slots = std::map<std::string, Slot, std::less<>>;
  // A slot as it was before a write inside a Transaction; a null slot stands for clearAll_.
  struct Undo {
    Slot* slot;
    Value value;
    bool present;
    bool dirty;
  };

  SqliteStore(std::string path, std::unique_ptr<StoreLock> lock, std::unique_ptr<Connection> conn);
  // Throws Unreadable (see the .cpp) when the file's content cannot be used.
  static std::unique_ptr<Connection> Connect(const std::string& path);
  void LoadSlots();
  Slot& Change(const std::string& key);
  void MarkDirty(Slots::iterator it);
  void UndoTo(size_t mark);
  void CommitLocked();
  // Each gives "" when it worked, else SQLite's message.
  std::string WritePending();
  std::string Checkpoint();
  // The first failure logs one line; later ones are quiet until all pending work is done.
  void Failed(const std::string& what, const std::string& error);
  void Succeeded();
  void RollbackIfOpen();

  static std::atomic<uint64_t> commits_;

  std::string path_;
  // Declared before conn_ so that it is let go only after the file is closed.
  std::unique_ptr<StoreLock> lock_;
  std::unique_ptr<Connection> conn_;
  // Recursive so that `writes` can call back into the store while Transaction holds the lock.
  mutable std::recursive_mutex mutex_;
  Slots slots_;
  std::vector<Slots::iterator> dirty_;
  // DeleteAll is pending: the commit empties the table before it writes dirty_.
  bool clearAll_ = false;
  bool syncRequested_ = false;
  bool failing_ = false;
  int depth_ = 0;
  std::vector<Undo> undo_;
};

}  // namespace eng
