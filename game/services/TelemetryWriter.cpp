/*
 * Stamps a record, then under one mutex hands it to the sink and updates the tally of its name, so
 * output and counts stay in step. Count, Last and total take the same mutex and return values, not
 * pointers into the tallies.
 */
#include "game/services/TelemetryWriter.h"

namespace game {
namespace {

// Serves const and mutable lists alike, taking the null's type from data(). A result must be used
// under the lock, as adding a tally may move the others.
template <class Tallies>
auto* FindTally(Tallies& tallies, std::string_view name) {
  for (auto& t : tallies) {
    if (t.name == name) return &t;
  }
  return decltype(tallies.data())(nullptr);
}

}  // namespace

// The constructing thread is taken as the main one. Publishing the clock here gives other threads
// a valid stamp before the first PublishClock.
TelemetryWriter::TelemetryWriter(const eng::GameTime& clock, std::unique_ptr<TelemetrySink> sink)
    : clock_(clock), mainThread_(std::this_thread::get_id()), sink_(std::move(sink)) {
  tallies_.reserve(64);
  publishedFrame_ = clock_.frameCount;
  publishedTime_ = clock_.time;
}

void TelemetryWriter::Write(TelemetryRecord& record) {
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
  Tally* tally = FindTally(tallies_, name);
  if (!tally) {
    tally = &tallies_.emplace_back();
    tally->name = name;
  }
  ++tally->count;
  tally->last = record;
}

bool TelemetryWriter::Ready() const {
  std::lock_guard lock(mutex_);
  return sink_->Ready();
}

size_t TelemetryWriter::Count(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const Tally* t = FindTally(tallies_, name);
  return t ? t->count : 0;
}

std::optional<TelemetryRecord> TelemetryWriter::Last(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const Tally* t = FindTally(tallies_, name);
  if (!t) return std::nullopt;
  return t->last;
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
