/*
 * Runs one set of tests over the memory, SQLite and JSON stores, then tests what is particular to
 * the SQLite one: commits, syncing, locking and recovery from a damaged file. The shared tests
 * write through a PrefStore, reopen it through a factory and read back. The SQLite tests look at
 * the file from outside, through a second connection or a copy. Writes stay pending until Commit
 * and reach the file through a writer, so a test calls WaitForWriter before it looks.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/runner/Options.h"
#include "engine/runner/Runner.h"
#include "engine/store/JsonStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "tests/store/RawDb.h"
#include "tests/store/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

using testing_files::RawDb;
using testing_files::TempDir;

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::string& bytes, std::streamoff at = 0) {
  // Opening for both reading and writing keeps the present content, so a few bytes can be
  // overwritten in the middle of a file. That mode fails on a missing file, and the second open
  // then creates it.
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(path, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct MemoryFactory {
  static constexpr const char* kName = "Memory";
  std::unique_ptr<PrefStore> Open() { return std::make_unique<MemoryStore>(); }
  // There is nothing to load from, so the same store goes on and the shared tests check it without
  // a reload.
  void Reopen(std::unique_ptr<PrefStore>&) {}
};

struct SqliteFactory {
  static constexpr const char* kName = "Sqlite";
  // Holds the database file, so it has to outlive the store; the fixture declares its factory
  // before the store for this.
  TempDir dir;
  std::unique_ptr<PrefStore> Open() { return SqliteStore::Open(dir.File("save.db")); }
  // The old connection must be closed before the new one reads the file.
  void Reopen(std::unique_ptr<PrefStore>& store) {
    store.reset();
    store = Open();
  }
};

// The browser's store: what it hands to its storage is all a reload sees, and the page going
// hidden is what saves it last.
struct JsonFactory {
  static constexpr const char* kName = "Json";
  std::string saved;
  std::unique_ptr<PrefStore> Open() {
    // The callback keeps a pointer to this factory, which therefore must neither move nor be
    // destroyed while the store can still call it.
    return std::make_unique<JsonStore>(saved, [this](const std::string& d) {
      saved = d;
      return PrefStore::Health::ok;
    });
  }
  void Reopen(std::unique_ptr<PrefStore>& store) {
    // The new store is built from the saved text while the old one still exists, so pending writes
    // have to be handed over first.
    store->Sync();
    store = Open();
  }
};

// Each shared test runs once per factory type. A test that calls Reopen must take the returned
// pointer, since the one it held may point to a destroyed store.
template <class Factory>
class StoreTest : public testing::Test {
 protected:
  // Closes and opens the store again; the old pointer is gone.
  PrefStore* Reopen() {
    factory_.Reopen(store_);
    return store_.get();
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& e : store_->Entries())
      keys.push_back(e.key);
    return keys;
  }

  Factory factory_;
  // Initialised by calling the factory, so it must stay declared after it; in return it is
  // destroyed first, while the directory or saved text is still there.
  std::unique_ptr<PrefStore> store_ = factory_.Open();
};

struct FactoryName {
  // GoogleTest calls this with the type's index to name the suite, which gives Memory, Sqlite and
  // Json in place of numbers.
  template <class T>
  static std::string GetName(int) {
    return T::kName;
  }
};
using Factories = testing::Types<MemoryFactory, SqliteFactory, JsonFactory>;
TYPED_TEST_SUITE(StoreTest, Factories, FactoryName);

TYPED_TEST(StoreTest, ValuesOfEachTypeRoundTrip) {
  PrefStore* s = this->store_.get();
  s->SetInt("int.max", std::numeric_limits<int>::max());
  s->SetInt("int.min", std::numeric_limits<int>::min());
  s->SetString("str.empty", "");
  s->SetString("str.utf8", "Fahrt \xc3\xbc\xe2\x86\x92 \xf0\x9f\x9a\x97");
  // The explicit length of 3 carries the zero byte and the b after it; a plain literal would end
  // at the a.
  s->SetString("str.nul", std::string("a\0b", 3));
  // Keys are outside input: one shaped like SQL must stay a plain key.
  s->SetString("x'); DROP TABLE prefs; --", "still here");
  s->SetInt("retyped", 5);
  // Writing another type under the same key replaces the value: the int must be gone afterwards,
  // not kept beside the text.
  s->SetString("retyped", "now text");
  s->SetFloat("float", 3.5f);

  s = this->Reopen();

  EXPECT_EQ(s->GetInt("int.max"), std::numeric_limits<int>::max());
  EXPECT_EQ(s->GetInt("int.min"), std::numeric_limits<int>::min());
  EXPECT_EQ(s->GetString("str.empty", "default"), "");
  EXPECT_EQ(s->GetString("str.utf8"), "Fahrt \xc3\xbc\xe2\x86\x92 \xf0\x9f\x9a\x97");
  EXPECT_EQ(s->GetString("str.nul"), std::string("a\0b", 3));
  EXPECT_EQ(s->GetString("x'); DROP TABLE prefs; --"), "still here");
  EXPECT_EQ(s->GetString("retyped"), "now text");
  EXPECT_EQ(s->GetInt("retyped", -1), -1);
  EXPECT_EQ(s->GetFloat("float"), 3.5f);
  // Nine writes to eight different keys, as "retyped" is written twice.
  EXPECT_EQ(s->Entries().size(), 8u);
}

TYPED_TEST(StoreTest, FloatsReadBackWithTheSameBits) {
  const float values[] = {12.7f,
                          0.1f,
                          -0.0f,
                          1e-30f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  PrefStore* s = this->store_.get();
  for (size_t i = 0; i < std::size(values); ++i) {
    s->SetFloat("f" + std::to_string(i), values[i]);
  }
  // Kept out of the table because the store need not keep the exact bits of a NaN, just that it is
  // one.
  s->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());

  s = this->Reopen();

  for (size_t i = 0; i < std::size(values); ++i) {
    // Compares bits because -0.0f == 0.0f would hide a lost sign. The default of 99 is not among
    // the values, so a missing key fails too.
    EXPECT_EQ(std::bit_cast<uint32_t>(s->GetFloat("f" + std::to_string(i), 99.0f)),
              std::bit_cast<uint32_t>(values[i]))
        << "value " << values[i];
  }
  EXPECT_TRUE(std::isnan(s->GetFloat("nan")));
}

// A read with the wrong type acts like a read of a missing key: no conversion, so the int 7 does
// not come back as 7.0f.
TYPED_TEST(StoreTest, ValueUnderAnotherTypeReadsTheDefault) {
  PrefStore* s = this->store_.get();
  s->SetInt("i", 7);
  s->SetFloat("f", 1.5f);
  s->SetString("s", "text");

  for (const char* key : {"f", "s", "missing"}) {
    EXPECT_EQ(s->GetInt(key, -3), -3) << key;
  }
  for (const char* key : {"i", "s", "missing"})
    EXPECT_EQ(s->GetFloat(key, -3.0f), -3.0f) << key;
  for (const char* key : {"i", "f", "missing"}) {
    EXPECT_EQ(s->GetString(key, "def"), "def") << key;
  }
  // The stored values are untouched by the mismatched reads.
  EXPECT_EQ(s->GetInt("i"), 7);
  EXPECT_EQ(s->GetFloat("f"), 1.5f);
  EXPECT_EQ(s->GetString("s"), "text");
}

TYPED_TEST(StoreTest, HasKeyDeleteKeyDeleteAllAndSortedEntries) {
  PrefStore* s = this->store_.get();
  s->SetString("b", "2");
  s->SetInt("c", 3);
  s->SetFloat("a", 1.0f);
  EXPECT_EQ(this->Keys(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(s->HasKey("b"));
  // Keys are case-sensitive.
  EXPECT_FALSE(s->HasKey("B"));

  s->DeleteKey("b");
  // Deleting a key that does not exist is allowed and changes nothing.
  s->DeleteKey("never there");
  EXPECT_FALSE(s->HasKey("b"));
  EXPECT_EQ(this->Keys(), (std::vector<std::string>{"a", "c"}));
  // Entries come sorted by key, so index 1 is "c" once "b" is gone.
  EXPECT_EQ(s->Entries()[1].value, PrefStore::Value(3));

  s->DeleteAll();
  s = this->Reopen();
  EXPECT_TRUE(s->Entries().empty());
  EXPECT_FALSE(s->HasKey("a"));
}

TYPED_TEST(StoreTest, ThrowingTransactionLeavesNothingWritten) {
  PrefStore* s = this->store_.get();
  s->SetInt("kept", 1);
  s->SetInt("changed", 1);
  s->SetInt("deleted", 1);
  const auto before = s->Entries();
  // Captures the store pointer by reference, so after the reopen below it checks the new store.
  // The ASSERT leaves just this lambda when sizes differ, which still keeps the loop from running
  // past the end.
  auto same = [&] {
    auto now = s->Entries();
    ASSERT_EQ(now.size(), before.size());
    for (size_t i = 0; i < now.size(); ++i) {
      EXPECT_EQ(now[i].key, before[i].key);
      EXPECT_EQ(now[i].value, before[i].value) << now[i].key;
    }
  };

  EXPECT_THROW(s->Transaction([&] {
    s->SetInt("changed", 2);
    s->DeleteKey("deleted");
    s->SetString("new", "x");
    EXPECT_EQ(s->GetInt("changed"), 2);  // the transaction sees its own writes
    throw std::runtime_error("boom");
  }),
               std::runtime_error);
  same();
  EXPECT_THROW(s->Transaction([&] {
    s->DeleteAll();
    // Throws something not derived from std::exception: the rollback has to work for whatever type
    // is thrown, and the exception must still reach the caller.
    throw 42;
  }),
               int);
  same();

  s = this->Reopen();
  same();
}

TYPED_TEST(StoreTest, NestedTransactionsJoinTheOuterOne) {
  PrefStore* s = this->store_.get();
  s->Transaction([&] {
    s->SetInt("outer", 1);
    s->Transaction([&] { s->SetInt("inner.ok", 2); });
    try {
      // The inner group fails and is caught inside the outer one. Its own write and its delete of
      // "outer" are undone, while the outer group carries on and keeps what came before and after.
      s->Transaction([&] {
        s->SetInt("inner.thrown", 3);
        s->DeleteKey("outer");
        throw std::runtime_error("inner");
      });
    } catch (const std::runtime_error&) {
    }
    s->SetInt("after", 4);
  });
  s = this->Reopen();
  EXPECT_EQ(this->Keys(), (std::vector<std::string>{"after", "inner.ok", "outer"}));

  // A throw in the outer one undoes its nested groups too.
  EXPECT_THROW(s->Transaction([&] {
    s->Transaction([&] { s->SetInt("gone", 5); });
    throw std::runtime_error("outer");
  }),
               std::runtime_error);
  EXPECT_FALSE(s->HasKey("gone"));
}

class SqliteStoreTest : public testing::Test {
 protected:
  TempDir dir_;
  // Built from the directory, so it must stay declared after it.
  std::string path_ = dir_.File("save.db");
};

// Reads the table through a separate connection, which sees committed data and not what the store
// still holds back. Sorting by key makes the text predictable, as in "count=3,twice=6"; an empty
// table gives a null, which reads as "<null>".
std::string FileContent(RawDb& db) {
  return db.One(
      "SELECT group_concat(key || '=' || value) FROM (SELECT key, value FROM prefs ORDER BY key)");
}

TEST_F(SqliteStoreTest, AFramesWritesReachTheFileTogetherAtTheCommit) {
  auto store = SqliteStore::Open(path_);
  RawDb other(path_);
  EXPECT_EQ(other.One("PRAGMA journal_mode"), "wal");
  // The counter is static and shared by all stores in the process, so the test compares with its
  // value at the start.
  const uint64_t before = SqliteStore::CommitCount();

  store->SetInt("score", 10);
  EXPECT_EQ(store->GetInt("score"), 10);
  // Waiting first makes the next check meaningful: the file is empty because nothing was
  // committed, not because the writer is late.
  store->WaitForWriter();
  EXPECT_EQ(FileContent(other), "<null>");
  store->Commit();
  store->WaitForWriter();
  EXPECT_EQ(FileContent(other), "score=10");
  store->Commit();
  store->WaitForWriter();
  EXPECT_EQ(SqliteStore::CommitCount(), before + 1) << "nothing pending, nothing committed";

  store->SetInt("coins", 5);
  store->Transaction([&] {
    store->SetInt("score", 20);
    store->Commit();  // must not split the transaction
    store->WaitForWriter();
    store->DeleteKey("coins");
  });
  // Follows the transaction in the same pending batch and wipes it, so neither score=20 nor the
  // later "name" ever shows in the file.
  store->DeleteAll();
  store->SetInt("fresh", 1);
  store->SetString("name", "a");
  store->DeleteKey("name");
  // The file still has the last commit, while the store itself already answers from the pending
  // writes.
  EXPECT_EQ(FileContent(other), "score=10");
  EXPECT_EQ(store->Entries().size(), 1u);
  store->Commit();
  store->WaitForWriter();
  EXPECT_EQ(FileContent(other), "fresh=1");
  EXPECT_EQ(SqliteStore::CommitCount(), before + 2);
}

// The store file without its -wal is what a power loss can leave at worst.
std::string InStoreFileAlone(const TempDir& dir, const std::string& path, const char* key) {
  const std::string copy = dir.File("copy.db");
  // Side files left by an earlier copy would be taken by SQLite as belonging to the new one, and
  // the result would no longer come from the store file alone.
  for (const char* suffix : {"", "-wal", "-shm"})
    fs::remove(copy + suffix);
  fs::copy_file(path, copy);
  return RawDb(copy).One(
      ("SELECT value FROM prefs WHERE key = '" + std::string(key) + "'").c_str());
}

TEST_F(SqliteStoreTest, SyncPutsEveryCommitIntoTheStoreFile) {
  auto store = SqliteStore::Open(path_);
  store->SetInt("level", 1);
  store->Commit();
  // No sync was requested here; the test just waits for the one the writer does by itself.
  ASSERT_TRUE(store->WaitUntilSynced());
  EXPECT_EQ(InStoreFileAlone(dir_, path_, "level"), "1") << "the writer syncs unasked";
  store->SetInt("level", 2);
  // The request is made before the commit and is fulfilled together with it, so waiting for the
  // writer is enough.
  store->RequestSync();
  store->Commit();
  store->WaitForWriter();
  EXPECT_EQ(InStoreFileAlone(dir_, path_, "level"), "2")
      << "a requested sync comes with its commit";
  store->SetInt("level", 3);
  // Sync is called with a write still pending and no Commit before it, so it has to commit, write
  // and sync before it returns.
  store->Sync();
  EXPECT_EQ(InStoreFileAlone(dir_, path_, "level"), "3");
}

// Writes as a game component does, twice a frame.
class Counter : public ComponentOf<Counter> {
 public:
  int n = 0;
  void Tick() override {
    // The increment happens here, so the next line writes twice the new value: after three ticks 3
    // and 6.
    world().store().SetInt("count", ++n);
    world().store().SetInt("twice", 2 * n);
  }
};

TEST_F(SqliteStoreTest, TheRunnerCommitsOncePerFrameAndSyncsAtQuit) {
  auto store = SqliteStore::Open(path_);
  // Gets any work left from opening out of the way before commits are counted.
  store->Sync();
  World world(*store);
  Counter& counter = world.CreateObject("counter").AddComponent<Counter>();
  Options options;
  options.frames = 5;
  HeadlessRunner runner(world, options);
  RawDb other(path_);
  const uint64_t before = SqliteStore::CommitCount();

  for (int frame = 0; frame < 3; ++frame) {
    runner.AdvanceFrames(1);
    // Lets the writer finish each frame before the next, so that three frames can be counted as
    // three commits.
    store->WaitForWriter();
  }
  EXPECT_EQ(SqliteStore::CommitCount(), before + 3);
  EXPECT_EQ(FileContent(other), "count=3,twice=6");
  // An inactive object does not tick, so these two frames write nothing.
  counter.object().SetActive(false);
  runner.AdvanceFrames(2);
  store->WaitForWriter();
  EXPECT_EQ(SqliteStore::CommitCount(), before + 3) << "frames without writes commit nothing";
  counter.object().SetActive(true);

  // Runs the five frames set in the options on top of the three counted ones, hence the count of 8
  // below. Finding it in the file alone shows that quitting synced.
  EXPECT_EQ(runner.Run({}), 0);
  EXPECT_EQ(InStoreFileAlone(dir_, path_, "count"), "8");
}

TEST_F(SqliteStoreTest, ASecondOpenOfOneSaveIsRefusedUntilTheFirstCloses) {
  auto first = SqliteStore::Open(path_);
  first->SetInt("kept", 1);
  try {
    SqliteStore::Open(path_);
    ADD_FAILURE() << "no StoreInUse";
  } catch (const StoreInUse& e) {
    // The message names the directory of the save, not the database file.
    EXPECT_NE(std::string(e.what()).find("'" + dir_.path().string() + "' is in use"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(first->GetInt("kept"), 1);
  // The lock goes with the store, so the first must be destroyed before the second open.
  first.reset();
  auto second = SqliteStore::Open(path_);
  EXPECT_EQ(second->GetInt("kept"), 1);
}

// One way to spoil a save. The function gets the path of a file that does not exist yet and must
// leave no store open on it; the name becomes part of the test's name.
struct CorruptCase {
  const char* name;
  void (*make)(const std::string& path);
};

const CorruptCase kCorruptCases[] = {
    {"GarbageBytes",
     [](const std::string& path) {
       WriteBytes(path, std::string(8192, '\x5a'));
       // A side file that is just as unreadable, to check that it is moved along with the
       // database.
       WriteBytes(path + "-wal", "not a wal either");
     }},
    {"DamagedPage",
     [](const std::string& path) {
       {
         // The inner block closes the store before the damage is done, so closing cannot write
         // over it.
         auto store = SqliteStore::Open(path);
         for (int i = 0; i < 200; ++i)
           store->SetInt("key" + std::to_string(i), i);
       }
       // The first page stays intact, so the file still starts like a proper database and the
       // damage lies further in. Byte 4096 is where page 2 begins.
       WriteBytes(path, std::string(4096, '\xff'), 4096);  // page 2 of 4096-byte pages
     }},
    {"ForeignSchema",
     [](const std::string& path) {
       // A sound SQLite file whose prefs table was not made by the store: it opens, yet it cannot
       // be used.
       RawDb db(path);
       db.Exec("CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('a', 1);");
     }},
};

class CorruptFileTest : public SqliteStoreTest, public testing::WithParamInterface<CorruptCase> {
 protected:
  // The whole name must match, so a moved "-wal" file is not counted as a second save. The last
  // group allows a number after the time when a name is already taken.
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> found;
    const std::regex name(R"(save\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
    for (const auto& e : fs::directory_iterator(dir_.path())) {
      if (std::regex_match(e.path().filename().string(), name)) found.push_back(e.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST_P(CorruptFileTest, IsMovedAsideKeptAndLoggedAndTheStoreStartsEmpty) {
  GetParam().make(path_);
  // The bytes are read before the open, because afterwards a new database stands at this path.
  const std::string bytes = ReadBytes(path_);
  const bool hadWal = fs::exists(path_ + "-wal");
  const std::string walBytes = hadWal ? ReadBytes(path_ + "-wal") : "";

  // Has to exist before the open, which is when the message is logged.
  LogCapture cap;
  std::unique_ptr<SqliteStore> store;
  ASSERT_NO_THROW(store = SqliteStore::Open(path_));

  auto moved = MovedAside();
  ASSERT_EQ(moved.size(), 1u);
  // EXPECT_TRUE: a failure would print pages of bytes.
  EXPECT_TRUE(ReadBytes(moved[0].string()) == bytes);
  if (hadWal) {
    EXPECT_TRUE(ReadBytes(moved[0].string() + "-wal") == walBytes);
  }
  ASSERT_EQ(cap.Lines().size(), 1u);
  const std::string line = cap.Lines()[0];
  EXPECT_NE(line.find("unreadable"), std::string::npos) << line;
  EXPECT_NE(line.find(moved[0].string()), std::string::npos) << line;
  EXPECT_NE(line.find("empty store"), std::string::npos) << line;

  EXPECT_TRUE(store->Entries().empty());
  EXPECT_THROW(SqliteStore::Open(path_), StoreInUse) << "the lock is kept through the move";
  store->SetInt("fresh", 1);
  store.reset();
  store = SqliteStore::Open(path_);
  EXPECT_EQ(store->GetInt("fresh"), 1);
  // Opening the new store again is an ordinary open: no second message and no second file moved
  // aside.
  EXPECT_EQ(cap.Lines().size(), 1u);
  EXPECT_EQ(MovedAside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptFileTest, testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, SecondCorruptSaveInTheSameSecondKeepsTheFirst) {
  WriteBytes(path_, std::string(8192, 'a'));
  // The reset releases the lock, and the store file it leaves is then overwritten with new
  // garbage.
  SqliteStore::Open(path_).reset();
  WriteBytes(path_, std::string(8192, 'b'));
  SqliteStore::Open(path_).reset();

  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(dir_.path())) {
    // This would also find a moved "-wal" file, so the exact list below shows that two files were
    // kept and nothing else. Their first letters tell them apart.
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
      kept.push_back(ReadBytes(e.path().string()).substr(0, 1));
    }
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SqliteStoreTest, OpenThrowsAClearStoreErrorWhenTheFileCannotBeMade) {
  // A plain file and a directory, each placed where the cases below need the other kind.
  WriteBytes(dir_.File("plain"), "x");
  fs::create_directory(dir_.File("dir.db"));
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {dir_.File("missing/save.db"), "directory '" + dir_.File("missing") + "' does not exist"},
      {dir_.File("plain/save.db"), "'" + dir_.File("plain") + "' is not a directory"},
      {dir_.File("dir.db"), "it is a directory"},
  };
  for (const auto& c : cases) {
    try {
      SqliteStore::Open(c.path);
      ADD_FAILURE() << "no StoreError for " << c.path;
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
    }
  }
}

TEST_F(SqliteStoreTest, OpenThrowsStoreErrorForAReadOnlyDirectory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes to read-only directories";
  // Leaves reading and entering allowed, so that creating a file is what fails.
  fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
  try {
    SqliteStore::Open(path_);
    ADD_FAILURE() << "no StoreError";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("is not writable"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace eng
