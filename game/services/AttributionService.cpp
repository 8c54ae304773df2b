#include "game/services/AttributionService.h"

#include "engine/core/Log.h"
#include "game/services/TelemetryLog.h"

namespace game {

AttributionService::AttributionService(const TelemetryLog& log) : log_(log.writer()) {}

bool AttributionService::ValidToken(const std::string& token) {
  if (token.size() != 6) return false;
  for (char c : token) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void AttributionService::TrackEvent(const std::string& token) {
  // A malformed token is still recorded, so a wrong setting shows up in the telemetry too.
  if (!ValidToken(token)) eng::Log::Write("attribution: malformed event token '" + token + "'");
  record_.Reset("attribution", "track_event");
  record_.event = token;
  log_->Write(record_);
}

}  // namespace game
