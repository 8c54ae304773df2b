#include "engine/store/SqliteStore.h"

#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/SqliteConnection.h"
#include "engine/store/StoreLock.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Stored in PRAGMA user_version; a file with another version is not ours to read.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 1000;
// The writer checkpoints within a second of every commit, so SQLite's own one, after this
// many -wal pages, is only a backstop.
constexpr const char* kAutoCheckpoint = "PRAGMA wal_autocheckpoint = 8192";
// What a checkpoint leaves of the -wal file, so a long session does not keep a large one.
constexpr const char* kWalSizeLimit = "PRAGMA journal_size_limit = 4194304";

// The file's content cannot be used as a store, so Open moves it aside.
class Unreadable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string CannotOpen(const std::string& path) {
  return "Cannot open the save store at '" + path + "': ";
}

std::string ErrnoText() {
  return std::error_code(errno, std::generic_category()).message();
}

// Catches the common setup faults before SQLite does, with messages a player can act on.
void CheckLocation(const std::string& path) {
  if (path.empty()) throw StoreError("Cannot open the save store: no path given");
  fs::path file(path);
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  fs::file_status dirStatus = fs::status(dir, ec);
  if (dirStatus.type() == fs::file_type::not_found) {
    throw StoreError(CannotOpen(path) + "the directory '" + dir.string() + "' does not exist");
  }
  if (ec) {
    throw StoreError(CannotOpen(path) + "the directory '" + dir.string() + "' cannot be reached (" +
                     ec.message() + ")");
  }
  if (!fs::is_directory(dirStatus)) {
    throw StoreError(CannotOpen(path) + "'" + dir.string() + "' is not a directory");
  }
  // WAL mode creates -wal and -shm files beside the store, so the directory must be writable
  // even when the file already exists.
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    throw StoreError(CannotOpen(path) + "the directory '" + dir.string() + "' is not writable (" +
                     ErrnoText() + ")");
  }
  fs::file_status fileStatus = fs::status(file, ec);
  if (fs::is_directory(fileStatus)) throw StoreError(CannotOpen(path) + "it is a directory");
  if (fs::exists(fileStatus) && access(file.c_str(), R_OK | W_OK) != 0) {
    throw StoreError(CannotOpen(path) + "the file cannot be read and written (" + ErrnoText() +
                     ")");
  }
}

// Turns a failure while opening into Unreadable when the content is at fault, else StoreError.
[[noreturn]] void OpenFailed(sqlite3* db, int rc, const std::string& path,
                             const std::string& step) {
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      throw Unreadable(msg);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      // A save that another process holds is fine; moving it aside would lose it.
      throw StoreError(CannotOpen(path) + "it is in use by another process (" + msg + ")");
    default:
      throw StoreError(CannotOpen(path) + step + " failed (" + msg + ")");
  }
}

StmtPtr Prepare(sqlite3* db, const char* sql, const std::string& path) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  StmtPtr s(raw);
  if (rc != SQLITE_OK) OpenFailed(db, rc, path, std::string("preparing \"") + sql + "\"");
  return s;
}

// Runs fixed SQL while opening; returns every row, each column as text.
std::vector<std::vector<std::string>> Query(sqlite3* db, const char* sql, const std::string& path) {
  StmtPtr s = Prepare(db, sql, path);
  std::vector<std::vector<std::string>> rows;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    auto& row = rows.emplace_back();
    for (int i = 0; i < sqlite3_column_count(s.get()); ++i) {
      const auto* text = sqlite3_column_text(s.get(), i);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  if (rc != SQLITE_DONE) OpenFailed(db, rc, path, std::string("running \"") + sql + "\"");
  return rows;
}

std::string QueryOne(sqlite3* db, const char* sql, const std::string& path) {
  auto rows = Query(db, sql, path);
  return rows.empty() || rows[0].empty() ? "" : rows[0][0];
}

bool IsEmptyDatabase(sqlite3* db, const std::string& path) {
  return QueryOne(db, "PRAGMA user_version", path) == "0" &&
         QueryOne(db, "SELECT count(*) FROM sqlite_master", path) == "0";
}

bool HasOurSchema(sqlite3* db, const std::string& path) {
  if (QueryOne(db, "PRAGMA user_version", path) != std::to_string(kSchemaVersion)) return false;
  // table_info rows: cid, name, type, notnull, dflt_value, pk.
  std::vector<std::vector<std::string>> want = {
      {"key", "TEXT", "1", "1"}, {"type", "INTEGER", "1", "0"}, {"value", "", "0", "0"}};
  std::vector<std::vector<std::string>> got;
  for (const auto& row : Query(db, "PRAGMA table_info(prefs)", path)) {
    got.push_back({row[1], row[2], row[3], row[5]});
  }
  return got == want;
}

// Two processes may create the store at once; the check inside the write lock settles it.
void CreateSchemaIfEmpty(sqlite3* db, const std::string& path) {
  if (!IsEmptyDatabase(db, path)) return;
  Query(db, "BEGIN IMMEDIATE", path);
  if (IsEmptyDatabase(db, path)) {
    Query(db,
          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
          "WITHOUT ROWID",
          path);
    static_assert(kSchemaVersion == 1, "update the user_version below");
    Query(db, "PRAGMA user_version = 1", path);
  }
  Query(db, "COMMIT", path);
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// Renames the store and its -wal, -shm and -journal files to `<path>.corrupt-<stamp>[-N]`. The
// -wal must go with it: left behind, SQLite would replay its pages onto the new store.
std::string MoveAside(const std::string& path) {
  const std::string base = path + ".corrupt-" + Timestamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
    target = base + "-" + std::to_string(n);
  }
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const std::string from = path + suffix;
    if (*suffix && !fs::exists(from, ec)) continue;
    fs::rename(from, target + suffix, ec);
    if (ec) {
      throw StoreError(CannotOpen(path) + "the save is unreadable and '" + from +
                       "' could not be moved aside (" + ec.message() + ")");
    }
  }
  return target;
}

std::optional<PrefStore::Value> Decode(sqlite3_stmt* s, int typeCol, int valueCol) {
  const int stored = sqlite3_column_type(s, valueCol);
  switch (sqlite3_column_int64(s, typeCol)) {
    case kStoredInt: {
      if (stored != SQLITE_INTEGER) return std::nullopt;
      sqlite3_int64 v = sqlite3_column_int64(s, valueCol);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return std::nullopt;
      }
      return static_cast<int>(v);
    }
    case kStoredFloat: {
      // SQLite stores NaN as NULL.
      if (stored == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
      if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) return std::nullopt;
      double d = sqlite3_column_double(s, valueCol);
      // Casting a double beyond float's range is undefined; only an edited file has one.
      if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return std::nullopt;
      return static_cast<float>(d);
    }
    case kStoredString: {
      if (stored != SQLITE_TEXT) return std::nullopt;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, valueCol));
      return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, valueCol)));
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::unique_ptr<SqliteConnection> SqliteStore::Connect(const std::string& path) {
  // This SQLite reads names starting with "file:" as URIs; a path is never meant as one.
  const std::string name = path.rfind("file:", 0) == 0 ? "./" + path : path;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(
      name.c_str(), &raw,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
      nullptr);
  auto conn = std::make_unique<SqliteConnection>();
  conn->db.reset(raw);
  sqlite3* db = raw;
  if (rc != SQLITE_OK) OpenFailed(db, rc, path, "opening the file");
  if (sqlite3_db_readonly(db, "main") == 1) {
    throw StoreError(CannotOpen(path) + "the file is read-only");
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // A file that gets moved aside must be kept as it was, so the checks come before anything
  // that writes (switching to WAL rewrites the header), and closing must not checkpoint its
  // -wal into it or drop the -wal.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::string check = QueryOne(db, "PRAGMA quick_check", path);
  if (check != "ok") throw Unreadable("it failed the integrity check: " + check);
  const bool fresh = IsEmptyDatabase(db, path);
  if (!fresh && !HasOurSchema(db, path)) throw Unreadable("it has an unexpected schema");

  std::string mode = QueryOne(db, "PRAGMA journal_mode = WAL", path);
  if (mode != "wal") {
    throw StoreError(CannotOpen(path) + "cannot use WAL journal mode (got '" + mode + "')");
  }
  // In WAL mode a commit then survives the process being killed, without waiting for the
  // disk; the writer's checkpoint waits for it.
  Query(db, "PRAGMA synchronous = NORMAL", path);
  Query(db, kAutoCheckpoint, path);
  Query(db, kWalSizeLimit, path);
  if (fresh) {
    CreateSchemaIfEmpty(db, path);
    if (!HasOurSchema(db, path)) throw Unreadable("it has an unexpected schema");
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  conn->write =
      Prepare(db,
              "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
              path);
  conn->erase = Prepare(db, "DELETE FROM prefs WHERE key = ?1", path);
  conn->eraseAll = Prepare(db, "DELETE FROM prefs", path);
  conn->entries = Prepare(db, "SELECT key, type, value FROM prefs ORDER BY key", path);
  conn->begin = Prepare(db, "BEGIN IMMEDIATE", path);
  conn->commit = Prepare(db, "COMMIT", path);
  conn->rollback = Prepare(db, "ROLLBACK", path);
  return conn;
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path) {
  CheckLocation(path);
  // Before anything reads the file: a save another game holds is neither read nor moved, and
  // the lock stays held while an unreadable one is moved aside.
  auto lock = StoreLock::Take(path + ".lock");
  std::unique_ptr<SqliteConnection> conn;
  try {
    conn = Connect(path);
  } catch (const Unreadable& e) {
    // Connect has closed the file by now, so it can be renamed.
    std::string moved = MoveAside(path);
    Log::Write("Save store: the save at '" + path + "' was unreadable (" + e.what() +
               "); moved it to '" + moved + "'; the game starts with an empty store");
  }
  if (!conn) {
    try {
      conn = Connect(path);
    } catch (const Unreadable& e) {
      throw StoreError(CannotOpen(path) + "a new store is unreadable too (" + e.what() + ")");
    }
  }
  return std::unique_ptr<SqliteStore>(new SqliteStore(path, std::move(lock), std::move(conn)));
}

SqliteStore::SqliteStore(std::string path, std::unique_ptr<StoreLock> lock,
                         std::unique_ptr<SqliteConnection> conn)
    : path_(std::move(path)), lock_(std::move(lock)) {
  LoadSlots(*conn);
  writer_ = std::make_unique<SqliteWriter>(path_, std::move(conn));
}

SqliteStore::~SqliteStore() {
  Sync();
}

// A row whose value does not decode reads as absent, as it always has, and DeleteKey still
// removes it.
void SqliteStore::LoadSlots(SqliteConnection& conn) {
  Use use(conn.entries);
  sqlite3_stmt* s = use.get();
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    Slot& slot = slots_[std::string(key, static_cast<size_t>(sqlite3_column_bytes(s, 0)))];
    if (auto value = Decode(s, 1, 2)) {
      slot.value = std::move(*value);
      slot.present = true;
    }
  }
  if (rc != SQLITE_DONE) {
    throw StoreError(CannotOpen(path_) + "reading its values failed (" +
                     sqlite3_errmsg(conn.db.get()) + ")");
  }
}

std::optional<PrefStore::Value> SqliteStore::Read(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = slots_.find(key);
  if (it == slots_.end() || !it->second.present) return std::nullopt;
  return it->second.value;
}

SqliteStore::Slot& SqliteStore::Change(const std::string& key) {
  auto it = slots_.find(key);
  if (it == slots_.end()) it = slots_.emplace(key, Slot{}).first;
  Slot& slot = it->second;
  if (depth_ > 0) undo_.push_back({&slot, slot.value, slot.present, slot.due});
  slot.due = Next();
  if (!slot.listed) {
    slot.listed = true;
    dirty_.push_back(it);
  }
  changed_ = true;
  return slot;
}

void SqliteStore::Write(const std::string& key, const Value& value) {
  std::lock_guard lock(mutex_);
  Slot& slot = Change(key);
  slot.value = value;
  slot.present = true;
}

void SqliteStore::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (!slots_.contains(key)) return;
  Change(key).present = false;
}

void SqliteStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (depth_ > 0) undo_.push_back({nullptr, 0, false, clearAllAt_});
  clearAllAt_ = Next();
  changed_ = true;
  for (auto& [key, slot] : slots_) {
    if (depth_ > 0) undo_.push_back({&slot, slot.value, slot.present, slot.due});
    slot.present = false;
  }
}

std::vector<PrefStore::Entry> SqliteStore::Entries() const {
  std::lock_guard lock(mutex_);
  std::vector<Entry> entries;
  for (const auto& [key, slot] : slots_) {
    if (slot.present) entries.push_back({key, slot.value});
  }
  return entries;
}

void SqliteStore::Transaction(const std::function<void()>& writes) {
  std::lock_guard lock(mutex_);
  const size_t mark = undo_.size();
  ++depth_;
  try {
    writes();
  } catch (...) {
    --depth_;
    UndoTo(mark);
    throw;
  }
  if (--depth_ == 0) undo_.clear();
}

// No hand-over happens inside a Transaction, so the restored `due` still names the right one.
void SqliteStore::UndoTo(size_t mark) {
  while (undo_.size() > mark) {
    Undo& u = undo_.back();
    if (u.slot) {
      u.slot->value = std::move(u.value);
      u.slot->present = u.present;
      u.slot->due = u.due;
    } else {
      clearAllAt_ = u.due;
    }
    undo_.pop_back();
  }
}

void SqliteStore::Commit() {
  std::lock_guard lock(mutex_);
  if (depth_ > 0) return;
  HandOverLocked();
  // A level won or a visit to the map is on the disk before the game goes on, as at quit: the
  // frame asking for it waits for the writer (once; a failing sync is retried without waiting).
  if (syncAt_ > waitedForSync_) {
    waitedForSync_ = syncAt_;
    writer_->WaitTried(handovers_);
  }
}

void SqliteStore::Sync() {
  std::lock_guard lock(mutex_);
  if (depth_ > 0) return;
  syncAt_ = Next();
  changed_ = true;
  HandOverLocked();
  writer_->WaitTried(handovers_);
}

void SqliteStore::RequestSync() {
  std::lock_guard lock(mutex_);
  syncAt_ = Next();
  changed_ = true;
}

void SqliteStore::WaitForWriter() {
  std::lock_guard lock(mutex_);
  writer_->WaitTried(handovers_);
}

bool SqliteStore::WaitUntilSynced() {
  std::lock_guard lock(mutex_);
  return writer_->WaitSynced(handovers_);
}

// Hands over every slot the file does not hold yet, as it is now, so a hand-over the writer
// has not taken yet can be dropped. After one that failed, every frame end hands over again.
void SqliteStore::HandOverLocked() {
  // Tried first: its outcome is in committed and synced by then.
  const bool lastTried = writer_->tried() == handovers_;
  const uint64_t committed = writer_->committed();
  const uint64_t synced = writer_->synced();
  std::erase_if(dirty_, [committed](Slots::iterator it) {
    if (it->second.due > committed) return false;
    it->second.listed = false;
    return true;
  });
  const bool pending = !dirty_.empty() || clearAllAt_ > committed || syncAt_ > synced;
  if (!pending || !(changed_ || lastTried)) {
    changed_ = false;
    return;
  }
  building_.Clear();
  building_.number = ++handovers_;
  building_.clearAll = clearAllAt_ > committed;
  building_.sync = syncAt_ > synced;
  for (Slots::iterator it : dirty_) {
    SqliteWriter::Item& item = building_.Add();
    item.key = &it->first;
    item.present = it->second.present;
    if (item.present) item.value = it->second.value;
  }
  changed_ = false;
  writer_->HandOver(building_);
}

}  // namespace eng
