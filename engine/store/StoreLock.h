#pragma once

#include <memory>
#include <string>

namespace eng {

// An exclusive flock on a lock file beside the save, so two games never write one save. The
// OS drops it when the process ends, however it ends, so a crash never blocks the next start.
class StoreLock {
 public:
  // Takes the lock on `lockPath`, creating the file. Throws StoreInUse when another process
  // (or another open store) holds it, StoreError when the file cannot be made.
  static std::unique_ptr<StoreLock> Take(const std::string& lockPath);

  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  explicit StoreLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace eng
