#pragma once

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace reliability {

// A save store read straight through SQLite, as a crashed game left it: every key as dump-store
// writes it ({"type": "int", "value": 3}) and what PRAGMA integrity_check says.
struct StoreFile {
  bool exists = false;
  std::string error;      // opening or reading failed
  std::string integrity;  // "ok" for a sound file
  std::map<std::string, nlohmann::json> keys;
};

namespace store_file {

// Runs `sql`, each row's columns as text; `error` says why it stopped early.
inline std::vector<std::vector<std::string>> Query(sqlite3* db, const char* sql,
                                                   std::string& error) {
  std::vector<std::vector<std::string>> rows;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    error = std::string(sql) + ": " + sqlite3_errmsg(db);
    return rows;
  }
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    auto& row = rows.emplace_back();
    for (int i = 0; i < sqlite3_column_count(raw); ++i) {
      const unsigned char* text = sqlite3_column_text(raw, i);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  if (rc != SQLITE_DONE) error = std::string(sql) + ": " + sqlite3_errmsg(db);
  return rows;
}

}  // namespace store_file

// Opened read-write, as the game opens it, so SQLite recovers the write-ahead log first. A
// database with no prefs table yet (killed while it was being created) has no keys.
inline StoreFile ReadStoreFile(const std::filesystem::path& path) {
  using store_file::Query;
  StoreFile s;
  s.exists = std::filesystem::exists(path);
  if (!s.exists) return s;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
  if (rc != SQLITE_OK) {
    s.error = std::string("open: ") + sqlite3_errstr(rc);
    return s;
  }
  for (const auto& row : Query(raw, "PRAGMA integrity_check", s.error))
    s.integrity += (s.integrity.empty() ? "" : "; ") + row[0];
  if (Query(raw, "SELECT name FROM sqlite_master WHERE name = 'prefs'", s.error).empty()) return s;
  const char* kTypes[] = {"int", "float", "string"};
  for (const auto& row : Query(raw, "SELECT key, type, value FROM prefs", s.error)) {
    const int type = std::atoi(row[1].c_str());
    nlohmann::json value = row[2];
    if (type == 0) value = std::strtoll(row[2].c_str(), nullptr, 10);
    if (type == 1) value = std::strtod(row[2].c_str(), nullptr);
    s.keys[row[0]] = {{"type", type >= 0 && type <= 2 ? kTypes[type] : "unknown"},
                      {"value", value}};
  }
  return s;
}

}  // namespace reliability
