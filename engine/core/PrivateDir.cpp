/*
 * Makes a uniquely named temporary directory, writes new files into it and removes the whole tree
 * on destruction. Paths handed out by Write are therefore good only while the object lives.
 */
#include "engine/core/PrivateDir.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace eng {

std::unique_ptr<PrivateDir> PrivateDir::Make(const std::string& prefix, std::string& error) {
  std::error_code ec;
  const std::filesystem::path root = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error = "no temporary directory: " + ec.message();
    return nullptr;
  }
  const std::string pattern = (root / (prefix + "XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) {
    error = "cannot make a directory in '" + root.string() + "': " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<PrivateDir>(new PrivateDir(name.data()));
}

PrivateDir::~PrivateDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::optional<std::string> PrivateDir::Write(const std::string& name,
                                             const std::string& text) const {
  const std::string file = path_ + "/" + name;
  // O_EXCL makes a second Write of the same name return none.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::nullopt;
  size_t done = 0;
  // write may take only part of the text, so each turn resumes at `done`.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Closed before the check, so a failed write releases the descriptor too.
  const bool closed = ::close(fd) == 0;
  if (done < text.size() || !closed) return std::nullopt;
  return file;
}

}  // namespace eng
