#pragma once

#include <memory>
#include <string>

#include "engine/core/FrameSystem.h"
#include "game/services/TelemetryRecord.h"

namespace game {

class TelemetryLog;
class TelemetryWriter;

// The attribution service: events identified by a 6-character lowercase alphanumeric token.
class AttributionService : public eng::FrameSystem {
 public:
  explicit AttributionService(const TelemetryLog& log);
  void TrackEvent(const std::string& token);
  static bool ValidToken(const std::string& token);

 private:
  std::shared_ptr<TelemetryWriter> log_;
  TelemetryRecord record_;  // reused for every call
};

}  // namespace game
