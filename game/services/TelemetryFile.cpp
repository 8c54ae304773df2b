#include "game/services/TelemetryFile.h"

#include "engine/core/Log.h"

namespace game {

TelemetryFile::TelemetryFile(std::string path) : path_(std::move(path)) {
  out_.open(path_, std::ios::app);
  if (!out_) {
    eng::Log::Write("telemetry: cannot open '" + path_ + "'; telemetry is not kept");
    reportedFailure_ = true;
  }
}

void TelemetryFile::Write(const TelemetryRecord& record) {
  if (!out_.is_open()) return;
  out_ << FormatTelemetryLine(record) << '\n';
  out_.flush();
  if (!out_ && !reportedFailure_) {
    eng::Log::Write("telemetry: writing '" + path_ + "' failed");
    reportedFailure_ = true;
  }
}

}  // namespace game
