#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/RollingFile.h"
#include "game/services/TelemetrySink.h"

namespace game {

// Appends one JSON line per record to a file, flushed at once so a crash loses nothing. At
// the size limit the file becomes `<path>.1` and a fresh one starts; a line is never split.
// A line is in the file whole or not at all: one the disk took only part of is cut off again,
// and on open a torn last line (no newline, or not JSON) left by a crash is cut. While the
// save needs the disk (eng::Log::YieldDisk) records are left out; the first one after is
// preceded by a "telemetry"/"resumed" line with their count.
class TelemetryFile : public TelemetrySink {
 public:
  static constexpr size_t kFileLimit = size_t{8} << 20;

  explicit TelemetryFile(std::string path, size_t limit = kFileLimit);
  void Write(const TelemetryRecord& record) override;
  bool Ready() const override { return out_.good(); }
  const std::string& path() const { return out_.path(); }

 private:
  void WriteLine();
  void Resumed(const TelemetryRecord& next);

  eng::RollingFile out_;
  std::string line_;  // reused, so writing a line allocates nothing
  bool reportedFailure_ = false;
  // The yields of the disk this file has said it resumed from.
  uint64_t yieldsSeen_ = 0;
  size_t leftOut_ = 0;
};

}  // namespace game
