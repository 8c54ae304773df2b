#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/store/SqliteStore.h"
#include "tests/store/RawDb.h"
#include "tests/store/TempDir.h"

namespace eng {
namespace {

using testing_files::RawDb;
using testing_files::TempDir;

// Frames handed over faster than the writer saves them, so its hand-overs merge.
class WriterTest : public testing::Test {
 protected:
  static constexpr int kFrames = 300;

  TempDir dir_;
  std::string path_ = dir_.File("save.db");
};

TEST_F(WriterTest, ManyFramesReachTheFileInOrderAndSyncReturnsOnceTheyAllHave) {
  auto store = SqliteStore::Open(path_);
  store->SetInt("frame", 0);
  store->Sync();
  RawDb other(path_);
  // Every value of "frame" the writer saves, in the order it saves them.
  other.Exec(
      "CREATE TABLE seen(value);"
      "CREATE TRIGGER seen_update AFTER UPDATE ON prefs WHEN new.key = 'frame' "
      "BEGIN INSERT INTO seen VALUES(new.value); END;");
  const uint64_t before = SqliteStore::CommitCount();

  for (int frame = 1; frame <= kFrames; ++frame) {
    store->SetInt("frame", frame);
    store->SetString("name", "frame " + std::to_string(frame));
    store->Commit();
  }
  store->Sync();

  const uint64_t commits = SqliteStore::CommitCount() - before;
  EXPECT_GE(commits, 1u);
  EXPECT_LE(commits, static_cast<uint64_t>(kFrames));
  EXPECT_EQ(other.One("SELECT count(*) FROM seen"), std::to_string(commits))
      << "one save of the frame a commit";
  EXPECT_EQ(other.One("SELECT count(*) FROM seen a JOIN seen b ON b.rowid = a.rowid + 1 "
                      "WHERE b.value <= a.value"),
            "0")
      << "saved in order";
  EXPECT_EQ(other.One("SELECT max(value) FROM seen"), std::to_string(kFrames));
  // The store file alone, as a power loss would leave it at worst.
  const std::string copy = dir_.File("copy.db");
  std::filesystem::copy_file(path_, copy);
  EXPECT_EQ(RawDb(copy).One("SELECT value FROM prefs WHERE key = 'frame'"),
            std::to_string(kFrames));

  store.reset();
  store = SqliteStore::Open(path_);
  EXPECT_EQ(store->GetInt("frame"), kFrames);
  EXPECT_EQ(store->GetString("name"), "frame " + std::to_string(kFrames));
}

TEST_F(WriterTest, ATransactionLandsWholeWhenHandOversMerge) {
  auto store = SqliteStore::Open(path_);
  store->Transaction([&] {
    store->SetInt("a", 0);
    store->SetInt("b", 0);
  });
  store->Sync();

  // Another process reading all along sees only whole frames.
  std::atomic<bool> done{false};
  int torn = 0;
  std::atomic<int> reads{0};
  std::thread reader([&] {
    RawDb other(path_);
    while (!done) {
      const std::string pair = other.One(
          "SELECT (SELECT value FROM prefs WHERE key = 'a') || ',' || "
          "(SELECT value FROM prefs WHERE key = 'b')");
      const size_t comma = pair.find(',');
      torn += comma == std::string::npos || pair.substr(0, comma) != pair.substr(comma + 1);
      ++reads;
    }
  });
  for (int frame = 1; frame <= kFrames; ++frame) {
    store->Transaction([&] {
      store->SetInt("a", frame);
      store->Commit();  // ignored inside the transaction
      store->SetInt("b", frame);
    });
    store->Commit();
    if (frame % 50 == 0) store->WaitForWriter();
  }
  store->Sync();
  // A busy machine may not have run the reader yet: it reads at least once before it stops.
  while (reads == 0)
    std::this_thread::yield();
  done = true;
  reader.join();

  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0);
  RawDb other(path_);
  EXPECT_EQ(other.One("SELECT group_concat(value) FROM (SELECT value FROM prefs ORDER BY key)"),
            std::to_string(kFrames) + "," + std::to_string(kFrames));
}

}  // namespace
}  // namespace eng
