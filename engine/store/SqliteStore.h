#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/store/PrefStore.h"
#include "engine/store/SqliteWriter.h"
#include "engine/store/StoreError.h"

namespace eng {

class StoreLock;
struct SqliteConnection;

// PrefStore on one SQLite file in WAL mode. Every value is held in memory: reads never touch
// the file, and writes wait there until Commit (the runner's, at every frame end) hands them
// to the store's writer thread and returns at once; the writer saves each hand-over in one
// transaction, in order. A commit that reached the file survives the game being killed, and
// within a second a power loss too; Sync (quit) waits until it does. A commit or sync that
// fails is logged once, its changes stay in memory and the next Commit hands them over again.
// `<path>.lock` keeps a second game off the save. Safe from any thread.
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
  // Hands the frame's writes to the writer. Ignored inside a Transaction, whose writes must
  // commit whole.
  void Commit() override;
  // Commits, and returns once everything handed over is committed and synced (or failed).
  void Sync() override;
  void RequestSync() override;
  // Of the writer's latest try; a disk without room for the save also makes the log and
  // telemetry yield theirs until it works again (Log::YieldDisk).
  Health health() const override { return writer_->health(); }

  // For tests and benchmarks: until the writer has tried everything handed over; until the
  // writer's own sync, at most a second after a commit, has covered it too (false: the disk
  // failed it).
  void WaitForWriter();
  bool WaitUntilSynced();

  // Commits that reached the file, counted over every store of the process (one load; for a
  // per-frame profile).
  static uint64_t CommitCount() { return SqliteWriter::CommitCount(); }
  const std::string& Path() const { return path_; }

 private:
  struct Slot {
    Value value;
    bool present = false;
    // The hand-over that carries the value; the slot stays listed in dirty_ until the file
    // holds that one (or a later one).
    uint64_t due = 0;
    bool listed = false;
  };
  // Never erased, so hand-overs can point at the keys.
  using Slots = std::map<std::string, Slot, std::less<>>;
  // A slot as it was before a write inside a Transaction; a null slot stands for clearAllAt_,
  // kept in `due`.
  struct Undo {
    Slot* slot;
    Value value;
    bool present;
    uint64_t due;
  };

  SqliteStore(std::string path, std::unique_ptr<StoreLock> lock,
              std::unique_ptr<SqliteConnection> conn);
  // Throws Unreadable (see the .cpp) when the file's content cannot be used.
  static std::unique_ptr<SqliteConnection> Connect(const std::string& path);
  void LoadSlots(SqliteConnection& conn);
  Slot& Change(const std::string& key);
  void UndoTo(size_t mark);
  void HandOverLocked();
  uint64_t Next() const { return handovers_ + 1; }

  std::string path_;
  // Declared before writer_ so that it is let go only after the file is closed.
  std::unique_ptr<StoreLock> lock_;
  // Recursive so that `writes` can call back into the store while Transaction holds the lock.
  mutable std::recursive_mutex mutex_;
  Slots slots_;
  std::vector<Slots::iterator> dirty_;
  // The hand-overs that must empty the table (DeleteAll) and sync; 0 for none.
  uint64_t clearAllAt_ = 0;
  uint64_t syncAt_ = 0;
  // The newest sync request a frame end has waited for.
  uint64_t waitedForSync_ = 0;
  uint64_t handovers_ = 0;
  // Something changed since the last hand-over.
  bool changed_ = false;
  int depth_ = 0;
  std::vector<Undo> undo_;
  SqliteWriter::Batch building_;
  std::unique_ptr<SqliteWriter> writer_;
};

}  // namespace eng
