#include "engine/store/SqliteWriter.h"

#include <cerrno>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/store/SqliteConnection.h"

namespace eng {
namespace {

// SQLITE_STATIC makes SQLite use the string in place, so it must outlive the step. Keys point into
// the store's map, whose entries are never erased.
int BindKey(sqlite3_stmt* s, const std::string& key) {
  return sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* s, const PrefStore::Value& value) {
  if (const int* i = std::get_if<int>(&value)) {
    int rc = sqlite3_bind_int(s, 2, kStoredInt);
    return rc != SQLITE_OK ? rc : sqlite3_bind_int64(s, 3, *i);
  }
  if (const float* f = std::get_if<float>(&value)) {
    int rc = sqlite3_bind_int(s, 2, kStoredFloat);
    if (rc != SQLITE_OK) return rc;
    // A float widens to a double exactly, so REAL gives back the same 32 bits.
    return std::isnan(*f) ? sqlite3_bind_null(s, 3) : sqlite3_bind_double(s, 3, *f);
  }
  const std::string& str = std::get<std::string>(value);
  int rc = sqlite3_bind_int(s, 2, kStoredString);
  return rc != SQLITE_OK
             ? rc
             : sqlite3_bind_text64(s, 3, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Steps a statement that returns no rows; "" when it worked, else SQLite's message.
std::string Step(sqlite3* db, sqlite3_stmt* s) {
  return sqlite3_step(s) == SQLITE_DONE ? "" : sqlite3_errmsg(db);
}

// SQLite says SQLITE_FULL for a write the disk has no room for; a sync can meet the same as an
// I/O error with ENOSPC (or a quota) under it.
bool OutOfRoom(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db) & 0xff;
  if (code == SQLITE_FULL) return true;
  const int err = sqlite3_system_errno(db);
  return code == SQLITE_IOERR && (err == ENOSPC || err == EDQUOT);
}

}  // namespace

std::atomic<uint64_t> SqliteWriter::commits_{0};

void SqliteWriter::Batch::Clear() {
  clearAll = false;
  sync = false;
  size = 0;
}

// Reuses the item at `size`, so a string value keeps its buffer.
SqliteWriter::Item& SqliteWriter::Batch::Add() {
  if (size == items.size()) items.emplace_back();
  // The item keeps its old contents, so the caller must set what will be read; for a deleted key
  // the value stays stale and Write ignores it.
  return items[size++];
}

SqliteWriter::SqliteWriter(std::string path, std::unique_ptr<SqliteConnection> conn)
    : path_(std::move(path)), conn_(std::move(conn)), thread_([this] { Run(); }) {}

SqliteWriter::~SqliteWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
  // A closed store needs no room.
  YieldDisk(false);
}

void SqliteWriter::HandOver(Batch& batch) {
  bool wake;
  {
    std::lock_guard lock(mutex_);
    std::swap(queued_, batch);
    haveQueued_ = true;
    wake = sleeping_;
  }
  if (wake) wake_.notify_one();
}

void SqliteWriter::WaitTried(uint64_t number) {
  // HandOver skips the notify while the writer polls; this one ends that pause early.
  wake_.notify_one();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return tried() >= number; });
}

bool SqliteWriter::WaitSynced(uint64_t number) {
  wake_.notify_one();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] {
    // Ends on failure too, or a caller would wait for as long as the disk keeps failing.
    return synced() >= number || (tried() >= number && failing_.load(std::memory_order_acquire));
  });
  return synced() >= number;
}

void SqliteWriter::Run() {
  std::unique_lock lock(mutex_);
  Clock::time_point lastTaken;
  for (;;) {
    const Clock::time_point now = Clock::now();
    const bool due = unsynced_ && now >= syncDue_;
    if (!haveQueued_ && !due) {
      if (stop_) return;
      // While hand-overs keep coming it looks for them every kPoll, so that the main thread
      // need not wake it (a system call) at every frame end.
      const bool polling = now - lastTaken < kPollFor;
      Clock::time_point until = polling ? now + kPoll : Clock::time_point::max();
      if (unsynced_) until = std::min(until, syncDue_);
      sleeping_ = !polling;
      if (until == Clock::time_point::max()) {
        wake_.wait(lock);
      } else {
        wake_.wait_until(lock, until);
      }
      sleeping_ = false;
      continue;
    }
    const bool take = haveQueued_;
    if (take) {
      std::swap(queued_, writing_);
      haveQueued_ = false;
      lastTaken = now;
    }
    lock.unlock();
    Process(take ? &writing_ : nullptr);
    lock.lock();
    // Set after Process, so whoever sees the number also sees its committed and synced results,
    // and under the mutex, so a waiter cannot miss the change between its check and its wait.
    if (take) tried_.store(writing_.number, std::memory_order_release);
    done_.notify_all();
  }
}

void SqliteWriter::Process(const Batch* batch) {
  const Clock::time_point now = Clock::now();
  if (batch) {
    if (batch->clearAll || batch->size > 0) {
      if (std::string error = Write(*batch); !error.empty()) {
        // The store still has these changes and hands them over again.
        writeOwed_ = true;
        return Failed("save the changes", error);
      }
      commits_.fetch_add(1, std::memory_order_relaxed);
      // Only the first unsynced commit sets the deadline, so steady commits cannot keep pushing it
      // back. After a quiet spell longer than kSyncEvery it equals now, and the checkpoint runs in
      // this same call.
      if (!unsynced_) syncDue_ = std::max(now, lastSync_ + kSyncEvery);
      unsynced_ = true;
    }
    committed_.store(batch->number, std::memory_order_release);
  }
  // After a failed sync the next hand-over retries at once; without one, the retry waits for
  // syncDue_.
  const bool retry = syncFailed_ && batch;
  if ((batch && batch->sync) || (unsynced_ && (now >= syncDue_ || retry))) {
    if (std::string error = Checkpoint(); !error.empty()) {
      syncFailed_ = true;
      if (batch && batch->sync) writeOwed_ = true;
      syncDue_ = now + kSyncEvery;
      return Failed("sync the save to disk", error);
    }
    syncFailed_ = false;
    unsynced_ = false;
    lastSync_ = now;
  }
  if (!unsynced_) synced_.store(committed(), std::memory_order_release);
  if (batch) writeOwed_ = false;
  // A timed sync can succeed while a write is still owed: batch 6 commits, 7 fails, then the sync
  // of 6 works. writeOwed_ holds back the recovery message until a later batch gets through.
  if (!writeOwed_ && !syncFailed_) Succeeded();
}

std::string SqliteWriter::Write(const Batch& batch) {
  sqlite3* db = conn_->db.get();
  auto run = [db](const StmtPtr& stmt, auto bind) -> std::string {
    Use use(stmt);
    if (int rc = bind(use.get()); rc != SQLITE_OK) return sqlite3_errstr(rc);
    return Step(db, use.get());
  };
  auto none = [](sqlite3_stmt*) { return SQLITE_OK; };
  std::string error = run(conn_->begin, none);
  if (error.empty() && batch.clearAll) error = run(conn_->eraseAll, none);
  for (size_t i = 0; i < batch.size && error.empty(); ++i) {
    const Item& item = batch.items[i];
    // What a clear in the same transaction already removed needs no delete of its own.
    if (!item.present && batch.clearAll) continue;
    if (item.present) {
      error = run(conn_->write, [&](sqlite3_stmt* s) {
        int rc = BindKey(s, *item.key);
        return rc != SQLITE_OK ? rc : BindValue(s, item.value);
      });
    } else {
      error = run(conn_->erase, [&](sqlite3_stmt* s) { return BindKey(s, *item.key); });
    }
  }
  if (error.empty()) error = run(conn_->commit, none);
  if (!error.empty()) {
    noRoom_ = OutOfRoom(db);
    RollbackIfOpen();
  }
  return error;
}

// With synchronous=NORMAL the checkpoint is what waits for the disk: it syncs the -wal, then
// copies it into the store and syncs that. Nothing else reads the file, so it copies it all.
std::string SqliteWriter::Checkpoint() {
  sqlite3* db = conn_->db.get();
  const int rc =
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc == SQLITE_OK) return "";
  noRoom_ = OutOfRoom(db);
  return sqlite3_errmsg(db);
}

void SqliteWriter::Failed(const std::string& what, const std::string& error) {
  health_.store(noRoom_ ? PrefStore::Health::full : PrefStore::Health::failed,
                std::memory_order_release);
  if (!failing_.exchange(true, std::memory_order_acq_rel)) {
    Log::Write("Save store: could not " + what + " in '" + path_ + "' (" + error +
               "); the game goes on with its progress in memory and tries again at every frame "
               "end");
  }
  // After the line above, so the log file says why it goes quiet.
  if (noRoom_) YieldDisk(true);
}

void SqliteWriter::Succeeded() {
  health_.store(PrefStore::Health::ok, std::memory_order_release);
  // Before the line below, so the log file has it.
  YieldDisk(false);
  if (!failing_.exchange(false, std::memory_order_acq_rel)) return;
  Log::Write("Save store: saving to '" + path_ + "' works again; nothing was lost");
}

void SqliteWriter::YieldDisk(bool yield) {
  if (yield == yielded_) return;
  yielded_ = yield;
  Log::YieldDisk(yield);
}

void SqliteWriter::RollbackIfOpen() {
  // Autocommit is on when BEGIN failed or SQLite has already rolled back by itself; a ROLLBACK
  // would then be an error.
  if (sqlite3_get_autocommit(conn_->db.get())) return;
  Use use(conn_->rollback);
  if (std::string error = Step(conn_->db.get(), use.get()); !error.empty()) {
    Log::Write("Save store: could not roll back a transaction in '" + path_ + "': " + error);
  }
}

}  // namespace eng
