#pragma once

#include <fstream>
#include <string>

#include "game/services/TelemetrySink.h"

namespace game {

// Appends one JSON line per record to a file, flushed at once so a crash loses nothing.
class TelemetryFile : public TelemetrySink {
 public:
  explicit TelemetryFile(std::string path);
  void Write(const TelemetryRecord& record) override;
  bool Ready() const override { return out_.is_open() && out_.good(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::ofstream out_;
  bool reportedFailure_ = false;
};

}  // namespace game
