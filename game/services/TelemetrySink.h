#pragma once

#include "game/services/TelemetryRecord.h"

namespace game {

// Where telemetry records end up. Calls are serialised by TelemetryLog, possibly from a
// worker thread.
class TelemetrySink {
 public:
  virtual ~TelemetrySink() = default;
  virtual void Write(const TelemetryRecord& record) = 0;
  // False when records cannot be kept (the file could not be opened).
  virtual bool Ready() const = 0;
};

}  // namespace game
