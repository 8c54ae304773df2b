#pragma once

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "game/services/TelemetryRecord.h"

namespace game {

class TelemetryLog;
class TelemetryWriter;

// One named value of an app-analytics event: text or 64-bit float. It views its texts, which
// must outlive the call it is passed to (the call copies them), so passing one allocates nothing.
struct AppAnalyticsParameter {
  AppAnalyticsParameter(std::string_view n, std::string_view v) : name(n), value(v) {}
  AppAnalyticsParameter(std::string_view n, const std::string& v) : name(n), value(v) {}
  // A temporary text could be gone before the call reads it: name the string first.
  AppAnalyticsParameter(std::string_view n, std::string&& v) = delete;
  AppAnalyticsParameter(std::string_view n, const char* v)
      : name(n), value(std::string_view(v ? v : "")) {}
  AppAnalyticsParameter(std::string_view n, double v) : name(n), value(v) {}

  std::string_view name;
  std::variant<std::string_view, double> value;
};

// Outcome of the dependency check; 0 means available.
enum class DependencyStatus : int { available = 0, unavailableStorage = 1 };
const char* DependencyStatusName(DependencyStatus status);

struct AppInstance {
  std::string name = "default";
};

// The app-analytics service: named events with typed parameters behind a collection switch.
// Every call but the dependency check's completion is made on the main thread; the completion
// arrives on a worker thread, so everything its handler may call here is thread-safe.
class AppAnalytics : public eng::FrameSystem {
 public:
  explicit AppAnalytics(const TelemetryLog& log);
  ~AppAnalytics() override;
  AppAnalytics(const AppAnalytics&) = delete;
  AppAnalytics& operator=(const AppAnalytics&) = delete;

  // Checks on a worker thread that records can be kept, then calls `onDone` there, once.
  void CheckDependencies(std::function<void(DependencyStatus)> onDone);
  void SetAnalyticsCollectionEnabled(bool enabled);
  const AppInstance& DefaultInstance();
  void LogEvent(std::string_view name);
  void LogEvent(std::string_view name, std::span<const AppAnalyticsParameter> params);
  void LogEvent(std::string_view name, std::initializer_list<AppAnalyticsParameter> params) {
    LogEvent(name, std::span<const AppAnalyticsParameter>(params.begin(), params.size()));
  }

  bool collectionEnabled() const { return collectionEnabled_; }
  // Joins every started check; tests use it to wait for the completion.
  void WaitForChecks();

 private:
  void Log(std::string_view name, const std::span<const AppAnalyticsParameter>* params);

  std::shared_ptr<TelemetryWriter> log_;
  // Reused for events logged on the main thread, where all but the check's completion are.
  TelemetryRecord record_;
  const std::thread::id mainThread_ = std::this_thread::get_id();
  const AppInstance instance_;
  std::atomic<bool> collectionEnabled_{true};
  std::mutex workersMutex_;
  std::vector<std::thread> workers_;
};

}  // namespace game
