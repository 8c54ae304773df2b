#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The engine's log: plain lines to stderr and the log file. Safe from any thread.
// A line equal to the one before is not written again; the next different line, a change of
// file or the end of the process is preceded by "… repeated N times", which stays in the file of
// the line it counts (dropped from the file when it does not fit there). The file rolls over at
// its size limit (see RollingFile).
class Log {
 public:
  static constexpr size_t kFileLimit = size_t{4} << 20;

  static void Write(std::string_view line);
  // Opens (appends to) the log file; an empty path closes it.
  static bool SetFile(const std::string& path);
  static void SetEcho(bool toStderr);
  // The size at which the file rolls over, for this file and the next ones.
  static void SetFileLimit(size_t bytes);
  // Writes the count of a repeated line now, as the end of the run does.
  static void Flush();

  // While the save finds no room on the disk, the log file and telemetry give it theirs: they
  // leave their lines out (stderr still gets the log's) until the save works again, then
  // write one line that says how many were left out.
  static void YieldDisk(bool yield);
  // Lock-free, for the writers that yield along with the log.
  static bool DiskYielded();
  // How many times the disk was yielded so far (lock-free): a writer that met no yield itself
  // still says it resumed.
  static uint64_t DiskYields();
};

// Collects every line written while it lives, repeats included, for tests.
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
