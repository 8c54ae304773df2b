#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/FrameSystem.h"
#include "game/services/TelemetryRecord.h"

namespace game {

class TelemetryLog;
class TelemetryWriter;

// The social network's app-events service: a named event with a value to sum.
class SocialAppEvents : public eng::FrameSystem {
 public:
  explicit SocialAppEvents(const TelemetryLog& log);
  void LogAppEvent(std::string_view name, float valueToSum);

 private:
  std::shared_ptr<TelemetryWriter> log_;
  TelemetryRecord record_;  // reused for every call
};

}  // namespace game
