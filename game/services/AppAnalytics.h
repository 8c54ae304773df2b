#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace game {

class TelemetryLog;
class TelemetryWriter;

// One named value of an app-analytics event: text or 64-bit float.
struct AppAnalyticsParameter {
  AppAnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AppAnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  AppAnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}

  std::string name;
  std::variant<std::string, double> value;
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
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::vector<AppAnalyticsParameter>& params);

  bool collectionEnabled() const { return collectionEnabled_; }
  // Joins every started check; tests use it to wait for the completion.
  void WaitForChecks();

 private:
  void Log(const std::string& name, const std::vector<AppAnalyticsParameter>* params);

  std::shared_ptr<TelemetryWriter> log_;
  const AppInstance instance_;
  std::atomic<bool> collectionEnabled_{true};
  std::mutex workersMutex_;
  std::vector<std::thread> workers_;
};

}  // namespace game
