/*
 * Turns each analytics call into one telemetry record and hands it to the log's writer. The calls
 * share a single record: Begin resets it, the caller fills it in, and Write sends it. A call must
 * therefore write its record before another one begins.
 */
#include "game/services/PublisherAnalytics.h"

#include "engine/core/Log.h"
#include "game/services/EventNames.h"
#include "game/services/TelemetryLog.h"

namespace game {

// Keeps a share of the writer and not the log, so the writer lives at least as long as this
// service.
PublisherAnalytics::PublisherAnalytics(const TelemetryLog& log) : log_(log.writer()) {}

// The reference is to the member record, so the next Begin overwrites what it shows.
TelemetryRecord& PublisherAnalytics::Begin(const char* operation) {
  record_.Reset("publisher_analytics", operation);
  return record_;
}

void PublisherAnalytics::Level(const char* operation, int32_t level,
                               const EventParameters* params) {
  TelemetryRecord& r = Begin(operation);
  r.level = level;
  // Started and failed levels pass null and leave the params as the reset left them; an empty bag
  // is still assigned.
  if (params) r.params = params->entries();
  log_->Write(r);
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

void PublisherAnalytics::CustomEvent(std::string_view name, int32_t level) {
  TelemetryRecord& r = Begin("custom_event");
  r.event = name;
  r.level = level;
  log_->Write(r);
}

void PublisherAnalytics::CustomEvent(std::string_view name, int32_t level,
                                     const EventParameters& params) {
  TelemetryRecord& r = Begin("custom_event");
  r.event = name;
  r.level = level;
  r.params = params.entries();
  log_->Write(r);
}

void PublisherAnalytics::Transaction(std::string_view currency, int32_t level, int64_t amount,
                                     int64_t balance, std::string_view source) {
  TelemetryRecord& r = Begin("transaction");
  // The currency takes the place of the event name; the other values go in as named fields.
  r.event = currency;
  r.level = level;
  r.fields.Set("amount", amount);
  r.fields.Set("balance", balance);
  r.fields.Set("source", source);
  log_->Write(r);
}

void PublisherAnalytics::ShowSettings() {
  // Written before the view opens, so the request is on record with or without a handler.
  log_->Write(Begin("settings_view"));
  if (settingsView) {
    settingsView();
  } else {
    eng::Log::Write("publisher analytics: settings view");
  }
}

}  // namespace game
