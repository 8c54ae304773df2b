#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "game/services/TelemetrySink.h"

namespace game {

// The one place the four telemetry services write to: stamps each record with the frame and
// game time, hands it to the sink, and keeps a count and the last record of each event name
// for scenario checks. Safe to call from any thread.
class TelemetryWriter {
 public:
  TelemetryWriter(const eng::GameTime& clock, std::unique_ptr<TelemetrySink> sink);

  // Stamps the record and writes it; a service's reused record stays the caller's.
  void Write(TelemetryRecord& record);
  void Write(TelemetryRecord&& record) { Write(record); }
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
    std::string name;
    size_t count = 0;
    TelemetryRecord last;
  };

  const eng::GameTime& clock_;
  const std::thread::id mainThread_;
  std::atomic<uint64_t> publishedFrame_{0};
  std::atomic<double> publishedTime_{0.0};
  mutable std::mutex mutex_;
  std::unique_ptr<TelemetrySink> sink_;
  // A few dozen names, kept in room reserved at the start: a name seen for the first time
  // during play costs no allocation unless its texts are long.
  std::vector<Tally> tallies_;
  size_t total_ = 0;
};

}  // namespace game
