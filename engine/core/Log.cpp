#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  FILE* file = nullptr;
  bool echo = true;
  int captures = 0;
  std::vector<std::string> captured;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  if (s.file) {
    std::fprintf(s.file, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(s.file);
  }
  if (s.captures > 0) s.captured.emplace_back(line);
}

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::SetEcho(bool toStderr) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = toStderr;
}

LogCapture::LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.captures++ == 0) s.captured.clear();
}

LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  --s.captures;
}

std::vector<std::string> LogCapture::Lines() const {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.captured;
}

bool LogCapture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

size_t LogCapture::Count(std::string_view fragment) const {
  size_t n = 0;
  for (const std::string& line : Lines()) {
    if (line.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace eng
