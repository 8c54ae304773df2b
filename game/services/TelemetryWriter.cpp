#include "game/services/TelemetryWriter.h"

namespace game {

TelemetryWriter::TelemetryWriter(const eng::GameTime& clock, std::unique_ptr<TelemetrySink> sink)
    : clock_(clock), mainThread_(std::this_thread::get_id()), sink_(std::move(sink)) {
  publishedFrame_ = clock_.frameCount;
  publishedTime_ = clock_.time;
}

void TelemetryWriter::Write(TelemetryRecord record) {
  // The clock belongs to the main thread; elsewhere the last published frame is used.
  if (std::this_thread::get_id() == mainThread_) {
    record.frame = clock_.frameCount;
    record.time = clock_.time;
  } else {
    record.frame = publishedFrame_.load();
    record.time = publishedTime_.load();
  }
  std::lock_guard lock(mutex_);
  sink_->Write(record);
  ++total_;
  const std::string& name = record.event ? *record.event : record.operation;
  Tally& tally = tallies_[name];
  ++tally.count;
  tally.last = std::move(record);
}

bool TelemetryWriter::Ready() const {
  std::lock_guard lock(mutex_);
  return sink_->Ready();
}

size_t TelemetryWriter::Count(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = tallies_.find(name);
  return it == tallies_.end() ? 0 : it->second.count;
}

std::optional<TelemetryRecord> TelemetryWriter::Last(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = tallies_.find(name);
  if (it == tallies_.end()) return std::nullopt;
  return it->second.last;
}

size_t TelemetryWriter::total() const {
  std::lock_guard lock(mutex_);
  return total_;
}

void TelemetryWriter::PublishClock() {
  publishedFrame_ = clock_.frameCount;
  publishedTime_ = clock_.time;
}

}  // namespace game
