/*
 * Appends lines to a file and moves it aside when the next one would pass the limit. size_ tracks
 * the length, so WriteLine can decide before writing. Failures come back as text, and a message
 * from Roll can accompany a line that was still written.
 */
#include "engine/core/RollingFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace eng {
namespace {

std::string ErrnoText() {
  return std::strerror(errno);
}

}  // namespace

RollingFile::~RollingFile() {
  Close();
}

std::string RollingFile::Open(const std::string& path, size_t limit) {
  Close();
  path_ = path;
  limit_ = limit;
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) return "cannot open '" + path + "': " + ErrnoText();
  // Measures what the file already holds, so that old content counts towards the limit.
  std::fseek(file_, 0, SEEK_END);
  const long at = std::ftell(file_);
  size_ = at > 0 ? static_cast<size_t>(at) : 0;
  return "";
}

void RollingFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  size_ = 0;
}

std::string RollingFile::WriteLine(std::string_view line) {
  if (!file_) return "'" + path_ + "' is not open";
  std::string error;
  const size_t bytes = line.size() + 1;
  // With limit_ 10 and size_ 6, a four-character line needs 5 bytes, and 11 rolls over; an empty
  // file never does.
  if (size_ > 0 && size_ + bytes > limit_) error = Roll();
  if (!file_) return error;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  if (std::fflush(file_) != 0 || std::ferror(file_)) {
    return error.empty() ? "writing '" + path_ + "' failed: " + ErrnoText() : error;
  }
  size_ += bytes;
  return error;
}

std::string RollingFile::Roll() {
  std::fclose(file_);
  std::error_code ec;
  std::filesystem::rename(path_, path_ + ".1", ec);
  // Without the rename the old lines go, rather than the limit.
  file_ = std::fopen(path_.c_str(), ec ? "w" : "a");
  size_ = 0;
  std::string error;
  if (ec)
    error = "cannot keep '" + path_ + "' as '" + path_ + ".1' (" + ec.message() +
            "); started it afresh";
  // Replaces any rename message, as there is now no file to write to.
  if (!file_) error = "cannot start '" + path_ + "' afresh: " + ErrnoText();
  return error;
}

}  // namespace eng
