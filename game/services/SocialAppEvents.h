#pragma once

#include <memory>
#include <string>

#include "engine/core/FrameSystem.h"

namespace game {

class TelemetryLog;
class TelemetryWriter;

// The social network's app-events service: a named event with a value to sum.
class SocialAppEvents : public eng::FrameSystem {
 public:
  explicit SocialAppEvents(const TelemetryLog& log);
  void LogAppEvent(const std::string& name, float valueToSum);

 private:
  std::shared_ptr<TelemetryWriter> log_;
};

}  // namespace game
