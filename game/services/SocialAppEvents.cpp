/*
 * Turns a call into one telemetry record, refilled from empty each time, and passes it to the
 * writer shared with the telemetry log.
 */
#include "game/services/SocialAppEvents.h"

#include "game/services/TelemetryLog.h"

namespace game {

SocialAppEvents::SocialAppEvents(const TelemetryLog& log) : log_(log.writer()) {}

void SocialAppEvents::LogAppEvent(std::string_view name, float valueToSum) {
  record_.Reset("social_app_events", "log_app_event");
  record_.event = name;
  record_.fields.Set("value_to_sum", static_cast<double>(valueToSum));
  log_->Write(record_);
}

}  // namespace game
