/*
 * Turns analytics calls into telemetry records and passes them to a writer obtained from the
 * telemetry log at construction. Named events go through one private path that drops them while
 * collection is off, whereas the check, switch and instance calls are recorded regardless. The
 * dependency check runs on its own thread and reports back there; those threads use this object,
 * so they are joined before it goes away.
 */
#include "game/services/AppAnalytics.h"

#include <exception>

#include "engine/core/Log.h"
#include "game/services/TelemetryLog.h"

namespace game {

AppAnalytics::AppAnalytics(const TelemetryLog& log) : log_(log.writer()) {}
namespace {

constexpr const char* kService = "app_analytics";

TelemetryRecord Make(const char* operation) {
  return TelemetryRecord::Of(kService, operation);
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::available:
      return "available";
    case DependencyStatus::unavailableStorage:
      return "unavailable_storage";
  }
  return "unknown";
}

AppAnalytics::~AppAnalytics() {
  WaitForChecks();
}

void AppAnalytics::CheckDependencies(std::function<void(DependencyStatus)> onDone) {
  log_->Write(Make("dependency_check"));
  auto check = [this, onDone = std::move(onDone)] {
    const DependencyStatus status =
        log_->Ready() ? DependencyStatus::available : DependencyStatus::unavailableStorage;
    TelemetryRecord r = Make("dependency_check_completed");
    r.fields.Set("status", static_cast<int>(status));
    r.fields.Set("status_name", DependencyStatusName(status));
    log_->Write(std::move(r));
    if (!onDone) return;
    // An escaping exception would end the program from this thread.
    try {
      onDone(status);
    } catch (const std::exception& e) {
      eng::Log::Write(std::string("app analytics: dependency check handler failed: ") + e.what());
    } catch (...) {
      eng::Log::Write("app analytics: dependency check handler failed");
    }
  };
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the check runs before the call returns.
  check();
#else
  std::lock_guard lock(workersMutex_);
  workers_.emplace_back(std::move(check));
#endif
}

void AppAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  // Atomic because the dependency handler may set it on a worker thread while the main thread logs
  // an event.
  collectionEnabled_ = enabled;
  TelemetryRecord r = Make("enable_collection");
  r.fields.Set("enabled", enabled);
  log_->Write(std::move(r));
}

const AppInstance& AppAnalytics::DefaultInstance() {
  log_->Write(Make("default_app_instance"));
  return instance_;
}

void AppAnalytics::LogEvent(std::string_view name) {
  Log(name, nullptr);
}

void AppAnalytics::LogEvent(std::string_view name, std::span<const AppAnalyticsParameter> params) {
  Log(name, &params);
}

void AppAnalytics::Log(std::string_view name,
                       const std::span<const AppAnalyticsParameter>* params) {
  // With collection off the service keeps nothing.
  if (!collectionEnabled_) return;
  TelemetryRecord local;
  // Only the main thread may use the shared record; another thread fills its own, so two events
  // logged at once can't mix their fields.
  TelemetryRecord& r = std::this_thread::get_id() == mainThread_ ? record_ : local;
  r.Reset(kService, "log_event");
  r.event = name;
  if (params) {
    EventParameters::List& list = r.params.Reuse();
    list.clear();
    // Entries are appended as given, so a name passed twice appears twice, unlike with
    // EventParameters::Add.
    for (const auto& p : *params) {
      EventParameters::Entry& entry = list.Append();
      entry.first.assign(p.name);
      if (const auto* text = std::get_if<std::string_view>(&p.value)) {
        AssignText(entry.second, *text);
      } else {
        entry.second = std::get<double>(p.value);
      }
    }
  }
  log_->Write(r);
}

void AppAnalytics::WaitForChecks() {
  std::vector<std::thread> done;
  {
    std::lock_guard lock(workersMutex_);
    // The list is emptied under the lock but joined outside it, so a handler that starts another
    // check can take the lock instead of deadlocking with this join.
    done.swap(workers_);
  }
  for (auto& t : done) {
    if (t.joinable()) t.join();
  }
}

}  // namespace game
