/*
 * Writes files through stdio and turns a failure into a message with the file's description, path
 * and system reason. Print only records an error; Close reports it, so a caller can print many
 * times and check once. Write does the whole sequence for one text, while Probe tests a path with
 * bare descriptors.
 */
#include "engine/core/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <iostream>

namespace eng {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

}  // namespace

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
}

std::string OutputFile::Open(const std::string& path, const std::string& what) {
  path_ = path;
  what_ = what;
  file_ = std::fopen(path.c_str(), "w");
  return file_ ? "" : Failure(errno);
}

void OutputFile::Print(const char* format, ...) {
  if (!file_) return;
  std::va_list args;
  va_start(args, format);
  errno = 0;
  const int written = std::vfprintf(file_, format, args);
  va_end(args);
  // Only the first error is kept, as later ones may just follow from it; EIO stands in when errno
  // was not set.
  if (written < 0 && error_ == 0) error_ = errno ? errno : EIO;
}

std::string OutputFile::Close() {
  if (!file_) return "";
  // An error kept from earlier writes wins over one met while closing. fclose runs even after a
  // failed flush, and the null `file_` then keeps the destructor from closing it twice.
  int error = error_;
  errno = 0;
  if (std::fflush(file_) != 0 && error == 0) error = errno ? errno : EIO;
  if (std::ferror(file_) && error == 0) error = EIO;
  errno = 0;
  if (std::fclose(file_) != 0 && error == 0) error = errno ? errno : EIO;
  file_ = nullptr;
  return error ? Failure(error) : "";
}

std::string OutputFile::Write(const std::string& path, const std::string& what,
                              const std::string& text) {
  OutputFile out;
  if (std::string error = out.Open(path, what); !error.empty()) return error;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), out.file_) != text.size()) {
    out.error_ = errno ? errno : EIO;
  }
  return out.Close();
}

std::string OutputFile::Probe(const std::string& path, const std::string& what) {
  OutputFile named;
  named.path_ = path;
  named.what_ = what;
  // O_EXCL tells whether this call created the file, and only then is it unlinked below. The
  // second open has no O_TRUNC, so an existing file keeps its contents.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  const bool made = fd >= 0;
  // Non-blocking, so a FIFO does not hold the start up; one nobody reads yet is fine.
  if (!made && errno == EEXIST) fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENXIO) return "";
  if (fd < 0) return named.Failure(errno);
  close(fd);
  if (made) unlink(path.c_str());
  return "";
}

std::string OutputFile::Failure(int error) const {
  return "cannot write " + what_ + " '" + path_ + "': " + Reason(error);
}

std::string FlushStandardOutput() {
  std::cout.flush();
  std::fflush(stdout);
  if (!std::ferror(stdout) && !std::cout.fail()) return "";
  const int error = errno ? errno : EIO;
  // Both error states persist until cleared, so the next call would otherwise report this failure
  // again.
  std::clearerr(stdout);
  std::cout.clear();
  return "cannot write standard output: " + Reason(error);
}

}  // namespace eng
