#include "engine/core/Log.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <mutex>

#include "engine/core/RollingFile.h"

namespace eng {
namespace {

// "… repeated 3,600 times", written on the stack: a repeat that ends allocates nothing.
struct RepeatLine {
  // Fits the longest case: 13 bytes before the number, 26 for 20 digits with commas and 6 after it
  // make 45.
  std::array<char, 64> text{};
  size_t size = 0;

  explicit RepeatLine(size_t n) {
    Append("\u2026 repeated ");
    std::array<char, 24> digits{};
    const size_t count = static_cast<size_t>(
        std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr - digits.data());
    for (size_t i = 0; i < count; ++i) {
      // A comma goes in where a multiple of three digits remains: 3600 has count 4, so at i = 1
      // three are left, giving 3,600.
      if (i > 0 && (count - i) % 3 == 0) text[size++] = ',';
      text[size++] = digits[i];
    }
    Append(" times");
  }
  void Append(std::string_view part) {
    part.copy(text.data() + size, part.size());
    size += part.size();
  }
  std::string_view view() const { return {text.data(), size}; }
};

std::atomic<bool> gDiskYielded{false};
std::atomic<uint64_t> gDiskYields{0};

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
  // The last write to the file failed.
  bool failing = false;
  // Lines the file did not get while the disk was yielded to the save, and how often it was.
  bool yielding = false;
  size_t leftOut = 0;

  ~LogState() { FlushRepeats(); }

  // `counts` marks a repeat count, which must not start a file away from the line it counts.
  void Emit(std::string_view line, bool counts = false) {
    if (echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    if (!file.isOpen()) return;
    if (yielding) {
      ++leftOut;
      return;
    }
    if (counts && file.size() > 0 && file.size() + line.size() + 1 > file.limit()) return;
    const std::string error = file.WriteLine(line);
    if (error.empty()) {
      failing = false;
      return;
    }
    // Said where it can be seen, once for a run of failures; through Write it would come back
    // here.
    if (!failing) std::fprintf(stderr, "log: %s\n", error.c_str());
    failing = true;
    if (file.good()) {
      file.WriteLine("log: " + error);
    } else {
      Reopen();
    }
  }

  // A write the disk refused leaves the stream failed; a fresh one starts clean.
  void Reopen() {
    const std::string path = file.path();
    file.Open(path, file.limit());
  }

  void FlushRepeats() {
    if (repeats > 0) Emit(RepeatLine(repeats).view(), true);
    repeats = 0;
  }

  // Clearing haveLast makes the next line print in full even if it equals the last one.
  void Forget() {
    FlushRepeats();
    haveLast = false;
  }

  // The repeats so far are counted on the side of the change they belong to.
  void Yield(bool yield) {
    if (yield == yielding) return;
    Forget();
    yielding = yield;
    if (yield) gDiskYields.fetch_add(1, std::memory_order_acq_rel);
    if (yield || !file.isOpen()) return;
    if (!file.good()) Reopen();
    file.WriteLine("log: writing again; " + std::to_string(leftOut) +
                   " lines were left out while the save needed the room");
    leftOut = 0;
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
  // Comes before the repeat check, so captures also receive the lines that are folded.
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
  // Must precede Close, so that a pending count lands in the old file.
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

void Log::YieldDisk(bool yield) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.Yield(yield);
  gDiskYielded.store(yield, std::memory_order_release);
}

bool Log::DiskYielded() {
  return gDiskYielded.load(std::memory_order_acquire);
}

uint64_t Log::DiskYields() {
  return gDiskYields.load(std::memory_order_acquire);
}

LogCapture::LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Overlapping captures share one list, so it is cleared only when none was active.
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
    // Counts matching lines, not occurrences within a line.
    if (line.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace eng
