#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/FrameSystem.h"
#include "game/services/EventParameters.h"
#include "game/services/TelemetryRecord.h"

namespace game {

class TelemetryLog;
class TelemetryWriter;

// The publisher's analytics: levels, custom events and currency transactions, each carrying
// the level number. Main thread only; nothing is returned and nothing fails.
class PublisherAnalytics : public eng::FrameSystem {
 public:
  explicit PublisherAnalytics(const TelemetryLog& log);

  void LevelStarted(int32_t level);
  void LevelCompleted(int32_t level, const EventParameters& params);
  void LevelFailed(int32_t level);
  // Without a bag and with an empty one are different reports.
  void CustomEvent(std::string_view name, int32_t level);
  void CustomEvent(std::string_view name, int32_t level, const EventParameters& params);
  void Transaction(std::string_view currency, int32_t level, int64_t amount, int64_t balance,
                   std::string_view source);
  // The service's own settings screen: `settingsView` when the window sets one, else a log line.
  void ShowSettings();

  std::function<void()> settingsView;

 private:
  void Level(const char* operation, int32_t level, const EventParameters* params);
  TelemetryRecord& Begin(const char* operation);
  std::shared_ptr<TelemetryWriter> log_;
  TelemetryRecord record_;  // reused for every call
};

}  // namespace game
