#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Time.h"
#include "game/services/TelemetrySink.h"

namespace game {

// The one place the four telemetry services write to: stamps each record with the frame and
// game time, hands it to the sink, and keeps a count and the last record of each event name
// for scenario checks. Safe to call from any thread.
class TelemetryWriter {
 public:
  TelemetryWriter(const eng::GameTime& clock, std::unique_ptr<TelemetrySink> sink);

  void Write(TelemetryRecord record);
  bool Ready() const;

  // By event name (records without one are counted under their operation).
  size_t Count(const std::string& name) const;
  std::optional<TelemetryRecord> Last(const std::string& name) const;
  size_t total() const;

  TelemetrySink& sink() { return *sink_; }

  // Publishes the clock for calls made off the main thread; called between frames.
  void PublishClock();

 private:
  struct Tally {
    size_t count = 0;
    TelemetryRecord last;
  };

  const eng::GameTime& clock_;
  const std::thread::id mainThread_;
  std::atomic<uint64_t> publishedFrame_{0};
  std::atomic<double> publishedTime_{0.0};
  mutable std::mutex mutex_;
  std::unique_ptr<TelemetrySink> sink_;
  std::map<std::string, Tally, std::less<>> tallies_;
  size_t total_ = 0;
};

}  // namespace game
