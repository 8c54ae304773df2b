// Saved values as another program or a damaged file may have left them: rows of any type tag
// and any SQLite storage class, read back through the store, then written and read again.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// Two connections to one database file in a temporary directory: raw plants the rows, store reads
// them.
struct Saves {
  std::string dir;
  std::unique_ptr<eng::SqliteStore> store;
  sqlite3* raw = nullptr;  // a second connection that writes rows the store would never write

  Saves() {
    // mkdtemp replaces the XXXXXX in place, so it needs a writable string, and dir may be copied
    // from it only afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tapdrive-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fuzz::Fail("no temporary directory");
    dir = pattern;
    // The store opens first, so that the file and its prefs table are there for the second
    // connection.
    store = eng::SqliteStore::Open(dir + "/save.db");
    if (sqlite3_open(store->Path().c_str(), &raw) != SQLITE_OK) fuzz::Fail("no second connection");
    // Skips waiting for the disk at each commit; the data is thrown away, so durability does not
    // matter.
    sqlite3_exec(raw, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  }
  ~Saves() {
    // Both connections close before the directory goes. The error code overload keeps a failed
    // removal from throwing in a destructor.
    store.reset();
    sqlite3_close(raw);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// Binds the value column as an integer, a real, a text, a blob or null, independently of the type
// tag bound beside it.
void BindFuzzed(FuzzedDataProvider& in, sqlite3_stmt* s) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
      sqlite3_bind_int64(s, 3, in.ConsumeIntegral<int64_t>());
      break;
    case 1:
      sqlite3_bind_double(s, 3, in.ConsumeFloatingPoint<double>());
      break;
    case 2: {
      const std::string text = in.ConsumeRandomLengthString(64);
      // SQLITE_TRANSIENT makes SQLite take its own copy; the local string is gone before the
      // statement is stepped.
      sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
    case 3: {
      const std::string blob = in.ConsumeRandomLengthString(64);
      sqlite3_bind_blob64(s, 3, blob.data(), blob.size(), SQLITE_TRANSIENT);
      break;
    }
    default:
      sqlite3_bind_null(s, 3);
  }
}

// Values must hold the same type as well as the same content. NaN is unequal to itself, so two NaN
// floats are matched explicitly.
bool Same(const eng::PrefStore::Value& a, const eng::PrefStore::Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    return (std::isnan(*f) && std::isnan(g)) || *f == g;
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  static Saves saves;
  FuzzedDataProvider in(data, size);
  // The database outlives a single input, so the rows of the previous one are cleared first. The
  // transaction stays open until all new rows are in.
  sqlite3_exec(saves.raw, "BEGIN; DELETE FROM prefs", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(saves.raw, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                     -1, &insert, nullptr);
  std::vector<std::string> keys;
  while (in.remaining_bytes() > 0 && keys.size() < 16) {
    keys.push_back(in.ConsumeRandomLengthString(16));
    sqlite3_bind_text64(insert, 1, keys.back().data(), keys.back().size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
    sqlite3_bind_int64(insert, 2, in.ConsumeIntegralInRange<int64_t>(-1, 3));
    BindFuzzed(in, insert);
    sqlite3_step(insert);
    // A stepped statement must be reset before it can take new bindings.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  // The store's own connection sees the rows only once they are committed.
  sqlite3_exec(saves.raw, "COMMIT", nullptr, nullptr, nullptr);

  eng::SqliteStore& store = *saves.store;
  size_t readable = 0;
  for (const std::string& key : keys) {
    const auto value = store.Read(key);
    // The results are ignored: these calls only run the typed readers over a row whose type may
    // not fit.
    store.GetInt(key, 1);
    store.GetFloat(key, 1.0f);
    store.GetString(key, "x");
    if (!value) continue;
    store.Write(key, *value);
    const auto again = store.Read(key);
    if (!again || !Same(*value, *again)) fuzz::Fail("a value read back is not the value written");
  }
  // Keys may repeat, and a repeat replaces its row. Keys a, a, b leave two rows, so the set counts
  // 2 where the list would count 3.
  for (const std::string& key : std::set<std::string>(keys.begin(), keys.end()))
    readable += store.Read(key).has_value() ? 1 : 0;
  if (store.Entries().size() != readable) fuzz::Fail("the entries and the reads disagree");
  return 0;
}
