#include "game/services/PublisherAnalytics.h"

#include "engine/core/Log.h"
#include "game/services/EventNames.h"
#include "game/services/TelemetryLog.h"

namespace game {

PublisherAnalytics::PublisherAnalytics(const TelemetryLog& log) : log_(log.writer()) {}
namespace {

constexpr const char* kService = "publisher_analytics";

TelemetryRecord Make(const char* operation) {
  return TelemetryRecord::Of(kService, operation);
}

}  // namespace

void PublisherAnalytics::Level(const char* operation, int32_t level,
                               const EventParameters* params) {
  TelemetryRecord r = Make(operation);
  r.level = level;
  if (params) r.params = params->entries();
  log_->Write(std::move(r));
}

void PublisherAnalytics::LevelStarted(int32_t level) {
  Level(event::kLevelStarted, level, nullptr);
}

void PublisherAnalytics::LevelCompleted(int32_t level, const EventParameters& params) {
  Level(event::kLevelCompleted, level, &params);
}

void PublisherAnalytics::LevelFailed(int32_t level) {
  Level(event::kLevelFailed, level, nullptr);
}

void PublisherAnalytics::CustomEvent(const std::string& name, int32_t level) {
  TelemetryRecord r = Make("custom_event");
  r.event = name;
  r.level = level;
  log_->Write(std::move(r));
}

void PublisherAnalytics::CustomEvent(const std::string& name, int32_t level,
                                     const EventParameters& params) {
  TelemetryRecord r = Make("custom_event");
  r.event = name;
  r.level = level;
  r.params = params.entries();
  log_->Write(std::move(r));
}

void PublisherAnalytics::Transaction(const std::string& currency, int32_t level, int64_t amount,
                                     int64_t balance, const std::string& source) {
  TelemetryRecord r = Make("transaction");
  r.event = currency;
  r.level = level;
  r.fields["amount"] = amount;
  r.fields["balance"] = balance;
  r.fields["source"] = source;
  log_->Write(std::move(r));
}

void PublisherAnalytics::ShowSettings() {
  log_->Write(Make("settings_view"));
  if (settingsView) {
    settingsView();
  } else {
    eng::Log::Write("publisher analytics: settings view");
  }
}

}  // namespace game
