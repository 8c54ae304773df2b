#pragma once

#include <memory>

#include "engine/core/FrameSystem.h"
#include "game/services/TelemetryWriter.h"

namespace game {

// The telemetry system of the world. The four services share its writer, which lives as long
// as the last of them, so a dependency check still running at shutdown writes safely.
class TelemetryLog : public eng::FrameSystem {
 public:
  TelemetryLog(const eng::GameTime& clock, std::unique_ptr<TelemetrySink> sink)
      : writer_(std::make_shared<TelemetryWriter>(clock, std::move(sink))) {}

  const std::shared_ptr<TelemetryWriter>& writer() const { return writer_; }
  size_t Count(const std::string& name) const { return writer_->Count(name); }
  std::optional<TelemetryRecord> Last(const std::string& name) const { return writer_->Last(name); }
  TelemetrySink& sink() { return writer_->sink(); }

  void EndFrame(eng::World&) override { writer_->PublishClock(); }

 private:
  std::shared_ptr<TelemetryWriter> writer_;
};

}  // namespace game
