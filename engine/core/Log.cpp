#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/core/RollingFile.h"

namespace eng {
namespace {

// 3600 -> "3,600".
std::string Grouped(size_t n) {
  std::string digits = std::to_string(n);
  for (size_t at = digits.size(); at > 3; at -= 3)
    digits.insert(at - 3, 1, ',');
  return digits;
}

struct LogState {
  std::mutex mutex;
  RollingFile file;
  size_t fileLimit = Log::kFileLimit;
  bool echo = true;
  int captures = 0;
  std::vector<std::string> captured;
  // The last line written out, and how many times it came again since.
  std::string last;
  bool haveLast = false;
  size_t repeats = 0;

  ~LogState() { FlushRepeats(); }

  void Emit(std::string_view line) {
    if (echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    if (!file.isOpen()) return;
    const std::string error = file.WriteLine(line);
    if (error.empty()) return;
    // Said where it can be seen; through Write it would come back here.
    std::fprintf(stderr, "log: %s\n", error.c_str());
    if (file.good()) file.WriteLine("log: " + error);
  }

  void FlushRepeats() {
    if (repeats > 0) Emit("\u2026 repeated " + Grouped(repeats) + " times");
    repeats = 0;
  }

  void Forget() {
    FlushRepeats();
    haveLast = false;
  }
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.captures > 0) s.captured.emplace_back(line);
  if (s.haveLast && line == s.last) {
    ++s.repeats;
    return;
  }
  s.FlushRepeats();
  s.Emit(line);
  s.last.assign(line);
  s.haveLast = true;
}

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.Forget();
  s.file.Close();
  if (path.empty()) return true;
  return s.file.Open(path, s.fileLimit).empty();
}

void Log::SetEcho(bool toStderr) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.Forget();
  s.echo = toStderr;
}

void Log::SetFileLimit(size_t bytes) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.fileLimit = bytes;
  s.file.SetLimit(bytes);
}

void Log::Flush() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.Forget();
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
