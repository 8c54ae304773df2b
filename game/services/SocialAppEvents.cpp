#include "game/services/SocialAppEvents.h"

#include "game/services/TelemetryLog.h"

namespace game {

SocialAppEvents::SocialAppEvents(const TelemetryLog& log) : log_(log.writer()) {}

void SocialAppEvents::LogAppEvent(const std::string& name, float valueToSum) {
  TelemetryRecord r;
  r.service = "social_app_events";
  r.operation = "log_app_event";
  r.event = name;
  r.fields["value_to_sum"] = static_cast<double>(valueToSum);
  log_->Write(std::move(r));
}

}  // namespace game
