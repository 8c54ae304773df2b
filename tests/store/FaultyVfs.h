#pragma once

#include <sqlite3.h>

namespace eng::testing_files {

// Wraps the unix VFS and fails chosen writes or syncs the way a full or failing disk does.
// While it lives it is SQLite's default VFS, so a store opened then goes through it; close
// such stores before it goes.
class FaultyVfs {
 public:
  enum class Op { Write, Sync };

  FaultyVfs();
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  // The `nth` next call of `op` (1 = the very next) fails with `code`, and every one after it
  // until Heal: a disk that has filled up stays full.
  void FailFrom(Op op, int nth, int code);
  void Heal();
  // Calls that were made to fail.
  int failures() const;

 private:
  sqlite3_vfs vfs_{};
};

}  // namespace eng::testing_files
