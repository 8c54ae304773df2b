#pragma once

#include <cstdio>
#include <string>

namespace eng {

// A file the game writes on request (a profile, a dump, a screenshot). Opened at once, so a bad
// path fails before the run; flushed and checked as it closes, so a full disk is reported with
// the path and the reason rather than lost.
class OutputFile {
 public:
  OutputFile() = default;
  // A file never closed goes unchecked: only Close reports.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // `what` names the file in messages ("the profile"). "" or the message.
  std::string Open(const std::string& path, const std::string& what);
  bool isOpen() const { return file_ != nullptr; }
  // printf into the file; the first failure is kept for Close to report.
  __attribute__((format(printf, 2, 3))) void Print(const char* format, ...);
  // Flushes, closes and reports the first failure of any write; "" or the message.
  std::string Close();

  // The whole of `text` into a new file at `path`; "" or the message.
  static std::string Write(const std::string& path, const std::string& what,
                           const std::string& text);
  // Proves `path` can be written before the run that writes it: an existing file is left as it
  // was, and none is left where there was none. "" or the message.
  static std::string Probe(const std::string& path, const std::string& what);

 private:
  std::string Failure(int error) const;

  std::FILE* file_ = nullptr;
  int error_ = 0;
  std::string path_;
  std::string what_;
};

// Flushes standard output and reports a write to it that failed ("" when all reached it), so
// output redirected to a full disk is an error, not a silent loss. Called right after the writes
// it checks, while errno still tells why; a failure is reported once.
std::string FlushStandardOutput();

}  // namespace eng
