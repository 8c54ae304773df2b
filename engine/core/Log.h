#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The engine's log: plain lines to stderr and the log file. Safe from any thread.
class Log {
 public:
  static void Write(std::string_view line);
  // Opens (appends to) the log file; an empty path closes it.
  static bool SetFile(const std::string& path);
  static void SetEcho(bool toStderr);
};

// Collects every line written while it lives, for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const;
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
};

}  // namespace eng
