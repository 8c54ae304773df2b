#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/store/FaultyVfs.h"
#include "tests/store/RawDb.h"
#include "tests/store/TempDir.h"

namespace eng {
namespace {

using testing_files::FaultyVfs;
using testing_files::RawDb;
using testing_files::TempDir;

struct FaultCase {
  const char* name;
  FaultyVfs::Op op;
  int nth;
  int code;
  // The saved "frame" while the faults go on in the first test, and after the close in the
  // second: a failed write fails its commit; a failed sync fails the checkpoint, and the next
  // commit too when that one starts the -wal afresh (it syncs the new -wal header).
  const char* whileFailing;
  const char* afterClose;
};

const FaultCase kFaultCases[] = {
    {"DiskFullAtTheFirstWrite", FaultyVfs::Op::Write, 1, SQLITE_FULL, "0", "2"},
    {"WriteErrorInsideTheCommit", FaultyVfs::Op::Write, 2, SQLITE_IOERR_WRITE, "0", "2"},
    {"SyncErrorAsTheWalRestarts", FaultyVfs::Op::Sync, 1, SQLITE_IOERR_FSYNC, "0", "4"},
    {"SyncErrorAtTheCheckpoint", FaultyVfs::Op::Sync, 2, SQLITE_IOERR_FSYNC, "5", "4"},
};

class FailingDiskTest : public testing::TestWithParam<FaultCase> {
 protected:
  // A frame as the game plays one, with a level won in it: money and a counter, then the sync.
  // The writer tries each before the next comes, so none merge.
  static void PlayFrame(SqliteStore& store, int frame) {
    store.SetFloat("money", 100.0f + static_cast<float>(frame));
    store.SetInt("frame", frame);
    store.RequestSync();
    store.Commit();
    store.WaitForWriter();
  }
  static std::string Saved(RawDb& db, const char* key) {
    return db.One(("SELECT value FROM prefs WHERE key = '" + std::string(key) + "'").c_str());
  }

  TempDir dir_;
  std::string path_ = dir_.File("save.db");
  // Outlives every store of the test.
  FaultyVfs vfs_;
};

TEST_P(FailingDiskTest, TheGameGoesOnInMemoryLogsOnceAndRetriesUntilTheDiskWorks) {
  const FaultCase& c = GetParam();
  auto store = SqliteStore::Open(path_);
  PlayFrame(*store, 0);
  LogCapture cap;
  vfs_.FailFrom(c.op, c.nth, c.code);

  for (int frame = 1; frame <= 5; ++frame) {
    ASSERT_NO_THROW(PlayFrame(*store, frame));
    EXPECT_EQ(store->GetInt("frame"), frame);
    EXPECT_EQ(store->GetFloat("money"), 100.0f + static_cast<float>(frame));
  }
  EXPECT_GT(vfs_.failures(), 1) << "every frame tries again";
  EXPECT_FALSE(store->WaitUntilSynced()) << "a wait for the sync ends on a failing disk";
  // A full disk also quiets the log and telemetry, so the room that comes back is the save's.
  const bool full = c.code == SQLITE_FULL;
  EXPECT_EQ(store->health(), full ? PrefStore::Health::full : PrefStore::Health::failed);
  EXPECT_EQ(Log::DiskYielded(), full);
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_NE(cap.Lines()[0].find("Save store: could not"), std::string::npos) << cap.Lines()[0];
  {
    RawDb other(path_);
    EXPECT_EQ(Saved(other, "frame"), c.whileFailing);
    EXPECT_EQ(other.One("PRAGMA integrity_check"), "ok");
  }

  vfs_.Heal();
  PlayFrame(*store, 6);
  EXPECT_EQ(cap.Lines().size(), 2u);
  EXPECT_EQ(cap.Count("works again"), 1u);
  EXPECT_EQ(store->health(), PrefStore::Health::ok);
  EXPECT_FALSE(Log::DiskYielded());
  EXPECT_TRUE(store->WaitUntilSynced());
  store.reset();
  store = SqliteStore::Open(path_);
  EXPECT_EQ(store->GetInt("frame"), 6);
  EXPECT_EQ(store->GetFloat("money"), 106.0f);
}

// Quitting (or crashing) while the disk still fails: the close's sync and checkpoint fail too.
TEST_P(FailingDiskTest, ClosingWhileTheDiskFailsKeepsTheLastGoodCommit) {
  const FaultCase& c = GetParam();
  auto store = SqliteStore::Open(path_);
  PlayFrame(*store, 1);
  store->SetInt("frame", 2);
  store->Commit();  // in the -wal only
  store->WaitForWriter();
  vfs_.FailFrom(c.op, c.nth, c.code);
  PlayFrame(*store, 3);
  PlayFrame(*store, 4);
  store.reset();
  EXPECT_FALSE(Log::DiskYielded()) << "a closed store needs no room";
  vfs_.Heal();

  RawDb reopened(path_);
  EXPECT_EQ(reopened.One("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Saved(reopened, "frame"), c.afterClose);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingDiskTest, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng
