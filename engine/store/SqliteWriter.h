#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/PrefStore.h"

namespace eng {

struct SqliteConnection;

// SqliteStore's thread for the file: saves each hand-over in one transaction, in order, and
// makes it survive a power loss within a second (synchronous=NORMAL, and a checkpoint at most
// kSyncEvery after a commit, never more often). A failure is logged once; its hand-over counts
// as tried and the store hands its changes over again.
class SqliteWriter {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a hand-over can wait for the thread's next look, and how long after the last one
  // it keeps looking before it sleeps until woken.
  static constexpr Clock::duration kPoll = std::chrono::milliseconds(20);
  static constexpr Clock::duration kPollFor = std::chrono::milliseconds(250);
  // With kPoll, the second from a hand-over to its sync.
  static constexpr Clock::duration kSyncEvery = std::chrono::milliseconds(950);

  struct Item {
    // A key of the store's slots, which are never erased.
    const std::string* key = nullptr;
    PrefStore::Value value;
    bool present = false;
  };
  // What the file must hold after it: the slots the file does not hold yet, as the store has
  // them now, so a newer hand-over carries everything an older one did. Its items are reused
  // from one hand-over to the next, so a steady frame allocates nothing.
  struct Batch {
    uint64_t number = 0;
    bool clearAll = false;
    bool sync = false;
    size_t size = 0;
    std::vector<Item> items;

    void Clear();
    Item& Add();
  };

  SqliteWriter(std::string path, std::unique_ptr<SqliteConnection> conn);
  // Tries what was handed over, then stops the thread and closes the file.
  ~SqliteWriter();
  SqliteWriter(const SqliteWriter&) = delete;
  SqliteWriter& operator=(const SqliteWriter&) = delete;

  // Queues `batch`, replacing one the thread has not taken yet; `batch` gets an old one back
  // to fill next time.
  void HandOver(Batch& batch);
  // Until the hand-over `number` and those before it have been tried; wakes the thread.
  void WaitTried(uint64_t number);
  // Until everything up to the hand-over `number` is committed and synced (true), or the thread
  // has tried it and the disk is failing (false); wakes the thread.
  bool WaitSynced(uint64_t number);

  // The newest hand-overs that were tried, whose writes reached the file, and that are synced.
  uint64_t tried() const { return tried_.load(std::memory_order_acquire); }
  uint64_t committed() const { return committed_.load(std::memory_order_acquire); }
  uint64_t synced() const { return synced_.load(std::memory_order_acquire); }
  // How the latest try went (ok once nothing is owed).
  PrefStore::Health health() const { return health_.load(std::memory_order_acquire); }

  // Commits that reached the file, over every store of the process.
  static uint64_t CommitCount() { return commits_.load(std::memory_order_relaxed); }

 private:
  void Run();
  // Saves `batch` (none: the timer's sync only), then syncs when asked or due.
  void Process(const Batch* batch);
  // Each gives "" when it worked, else SQLite's message, and notes in noRoom_ whether the disk
  // was full.
  std::string Write(const Batch& batch);
  std::string Checkpoint();
  // The first failure logs one line; later ones are quiet until all pending work is done.
  void Failed(const std::string& what, const std::string& error);
  // Yields the log's and telemetry's room to the save, or takes it back.
  void YieldDisk(bool yield);
  void Succeeded();
  void RollbackIfOpen();

  static std::atomic<uint64_t> commits_;

  const std::string path_;
  std::unique_ptr<SqliteConnection> conn_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  Batch queued_;
  bool haveQueued_ = false;
  // Waiting with no time set: a hand-over must wake it.
  bool sleeping_ = false;
  bool stop_ = false;
  std::atomic<uint64_t> tried_{0};
  std::atomic<uint64_t> committed_{0};
  std::atomic<uint64_t> synced_{0};

  // The thread's own.
  Batch writing_;
  bool unsynced_ = false;
  Clock::time_point syncDue_;
  Clock::time_point lastSync_ = Clock::now();
  // A hand-over failed and the store has not handed over a good one since.
  bool writeOwed_ = false;
  bool syncFailed_ = false;
  bool noRoom_ = false;
  bool yielded_ = false;
  // Whether the failure was logged; read by WaitSynced, so it is shared.
  std::atomic<bool> failing_{false};
  std::atomic<PrefStore::Health> health_{PrefStore::Health::ok};

  // Started last, once everything it uses is there.
  std::thread thread_;
};

}  // namespace eng
