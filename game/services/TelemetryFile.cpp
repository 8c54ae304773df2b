/*
 * Formats each record into a reused buffer and hands it to the rolling file as one line.
 */
#include "game/services/TelemetryFile.h"

#include "engine/core/Log.h"

namespace game {

TelemetryFile::TelemetryFile(std::string path, size_t limit) {
  if (const std::string error = out_.Open(path, limit); !error.empty()) {
    eng::Log::Write("telemetry: " + error + "; telemetry is not kept");
    reportedFailure_ = true;
  }
}

void TelemetryFile::Write(const TelemetryRecord& record) {
  if (!out_.isOpen()) return;
  line_.clear();
  AppendTelemetryLine(record, line_);
  const std::string error = out_.WriteLine(line_);
  if (!error.empty() && !reportedFailure_) {
    eng::Log::Write("telemetry: " + error);
    // While the file stays good a later error is logged again; once it is not, further errors stay
    // silent.
    reportedFailure_ = !out_.good();
  }
}

}  // namespace game
