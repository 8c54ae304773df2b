#pragma once

#include <string>
#include <vector>

#include "game/services/TelemetrySink.h"

namespace game {

// Keeps every record in memory, for tests; same interface as the file.
class TelemetryRecorder : public TelemetrySink {
 public:
  void Write(const TelemetryRecord& record) override { records_.push_back(record); }
  bool Ready() const override { return ready; }

  const std::vector<TelemetryRecord>& records() const { return records_; }
  std::vector<std::string> Lines() const;
  void Clear() { records_.clear(); }

  // What Ready answers; tests clear it to see a failed dependency check.
  bool ready = true;

 private:
  std::vector<TelemetryRecord> records_;
};

}  // namespace game
