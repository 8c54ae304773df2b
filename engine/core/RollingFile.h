#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace eng {

// A file appended a whole line at a time that never grows past a size limit: before a line
// that would pass it, the file becomes `<path>.1` (replacing the one before) and a fresh file
// starts. A line is never split, so one longer than the limit fills a file of its own. Each
// line is flushed at once, so a crash loses nothing written. Not locked: its owner is.
class RollingFile {
 public:
  RollingFile() = default;
  ~RollingFile();
  RollingFile(const RollingFile&) = delete;
  RollingFile& operator=(const RollingFile&) = delete;

  // Opens `path` for appending; "" (or the message of a failure) when it opened.
  std::string Open(const std::string& path, size_t limit);
  void Close();
  // Writes `line` and a newline; "" or what failed. A failed rollover keeps the line anyway,
  // starting the file afresh, so the limit still holds.
  std::string WriteLine(std::string_view line);

  bool isOpen() const { return file_ != nullptr; }
  bool good() const { return file_ && !std::ferror(file_); }
  const std::string& path() const { return path_; }
  size_t size() const { return size_; }
  size_t limit() const { return limit_; }
  void SetLimit(size_t bytes) { limit_ = bytes; }

 private:
  std::string Roll();

  std::string path_;
  FILE* file_ = nullptr;
  size_t size_ = 0;
  size_t limit_ = 0;
};

}  // namespace eng
