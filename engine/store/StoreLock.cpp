#include "engine/store/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/store/StoreError.h"

namespace eng {

std::unique_ptr<StoreLock> StoreLock::Take(const std::string& lockPath) {
  // The file stays when the game quits: removing it would let a third game lock a new file
  // while a second still holds the old one.
  // Never through a link: the game would create or lock a file of someone else's choosing.
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == ELOOP) {
    throw StoreError("Cannot lock the save store: '" + lockPath +
                     "' is a symbolic link; remove it and start again");
  }
  if (fd < 0) {
    throw StoreError("Cannot lock the save store: '" + lockPath + "' cannot be created (" +
                     std::error_code(errno, std::generic_category()).message() + ")");
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    throw StoreError("Cannot lock the save store: '" + lockPath +
                     "' is not a plain file; remove it and start again");
  }
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return std::unique_ptr<StoreLock>(new StoreLock(fd));
  const int error = errno;
  close(fd);
  if (error == EWOULDBLOCK) {
    std::string dir = std::filesystem::path(lockPath).parent_path().string();
    if (dir.empty()) dir = ".";
    throw StoreInUse("The save in '" + dir +
                     "' is in use by another running game; close that one first");
  }
  throw StoreError("Cannot lock the save store at '" + lockPath + "' (" +
                   std::error_code(error, std::generic_category()).message() + ")");
}

StoreLock::~StoreLock() {
  close(fd_);
}

}  // namespace eng
