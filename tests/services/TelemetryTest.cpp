/*
 * Checks the telemetry services one by one, down to the exact text of the lines they produce. Each
 * service call builds a record, the shared log stamps it with frame and time, and the recorder
 * keeps it for the test to format and compare. Later tests cover switching collection off and the
 * dependency check, which calls back from a worker thread. The last test needs no world: it builds
 * records by hand and compares two formatters with each other.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/services/AppAnalytics.h"
#include "game/services/AttributionService.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/SocialAppEvents.h"
#include "game/services/TelemetryLog.h"
#include "game/services/TelemetryRecord.h"
#include "game/services/TelemetryRecorder.h"

namespace {

using game::EventParameters;

// The four services write to the same log, so the recorder holds their records in call order,
// whichever service made them.
class TelemetryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    auto sink = std::make_unique<game::TelemetryRecorder>();
    // Taken before the sink is moved into the log, which owns it afterwards.
    recorder = sink.get();
    log = &world.AddSystem(std::make_unique<game::TelemetryLog>(world.time(), std::move(sink)));
    publisher = &world.AddSystem(std::make_unique<game::PublisherAnalytics>(*log));
    app = &world.AddSystem(std::make_unique<game::AppAnalytics>(*log));
    attribution = &world.AddSystem(std::make_unique<game::AttributionService>(*log));
    social = &world.AddSystem(std::make_unique<game::SocialAppEvents>(*log));
    // The frames run before any test body, so a record made there carries frame 2 and time 1.0,
    // and the expected lines can spell both out.
    world.Frame(0.5f);
    world.Frame(0.5f);  // frame 2, one second in
  }
  std::vector<std::string> Lines() const { return recorder->Lines(); }

  // The world is built on this store, so the store comes first and is destroyed last.
  eng::MemoryStore store;
  eng::World world{store};
  game::TelemetryRecorder* recorder = nullptr;
  game::TelemetryLog* log = nullptr;
  game::PublisherAnalytics* publisher = nullptr;
  game::AppAnalytics* app = nullptr;
  game::AttributionService* attribution = nullptr;
  game::SocialAppEvents* social = nullptr;
};

TEST_F(TelemetryTest, PublisherLinesCarryTypedParametersInInsertionOrder) {
  // The C++ type of the argument picks the type in the line: a string becomes text, an int becomes
  // int32 and a double stays double. So 0.0 is written as a double and not as an integer.
  publisher->CustomEvent("upgrade", 4, EventParameters().Add("wheel", "3"));
  publisher->CustomEvent("play_transaction", 4,
                         EventParameters()
                             .Add("minute", 2)
                             .Add("total_earn", 1250.0)
                             .Add("total_spend", 0.0)
                             .Add("current_money", 1250.5));
  // Four adds give three parameters: the second empty key makes no new entry, and the first keeps
  // its place at the front. Both carry 0, so this does not tell which value is kept.
  publisher->LevelCompleted(7,
                            EventParameters().Add("", 0).Add(".", 0).Add("score", 913).Add("", 0));
  // Frame and time close every line, after the parameters.
  const std::string tail = R"(,"frame":2,"time":1.0})";
  EXPECT_EQ(
      Lines(),
      (std::vector<std::string>{
          R"({"service":"publisher_analytics","operation":"custom_event","event":"upgrade","level":4,"params":[{"key":"wheel","type":"text","value":"3"}])" +
              tail,
          R"({"service":"publisher_analytics","operation":"custom_event","event":"play_transaction","level":4,"params":[{"key":"minute","type":"int32","value":2},{"key":"total_earn","type":"double","value":1250.0},{"key":"total_spend","type":"double","value":0.0},{"key":"current_money","type":"double","value":1250.5}])" +
              tail,
          R"({"service":"publisher_analytics","operation":"level_completed","level":7,"params":[{"key":"","type":"int32","value":0},{"key":".","type":"int32","value":0},{"key":"score","type":"int32","value":913}])" +
              tail}));
}

TEST_F(TelemetryTest, NoBagAndAnEmptyBagAreDifferentLines) {
  // A call without a bag leaves the params key out of the line, while an empty bag writes it as an
  // empty list. The same holds for the app service, where {} counts as an empty bag.
  publisher->CustomEvent("Map_Scene_Opened", 0);
  publisher->CustomEvent("Map_Scene_Opened", 0, EventParameters());
  publisher->LevelStarted(3);
  app->LogEvent("watch_rewarded");
  app->LogEvent("watch_rewarded", {});
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(
      lines[0],
      R"({"service":"publisher_analytics","operation":"custom_event","event":"Map_Scene_Opened","level":0,"frame":2,"time":1.0})");
  EXPECT_EQ(
      lines[1],
      R"({"service":"publisher_analytics","operation":"custom_event","event":"Map_Scene_Opened","level":0,"params":[],"frame":2,"time":1.0})");
  EXPECT_EQ(
      lines[2],
      R"({"service":"publisher_analytics","operation":"level_started","level":3,"frame":2,"time":1.0})");
  EXPECT_EQ(
      lines[3],
      R"({"service":"app_analytics","operation":"log_event","event":"watch_rewarded","frame":2,"time":1.0})");
  EXPECT_EQ(
      lines[4],
      R"({"service":"app_analytics","operation":"log_event","event":"watch_rewarded","params":[],"frame":2,"time":1.0})");
}

TEST_F(TelemetryTest, OtherOperationsAndTheirLines) {
  // The first argument goes into the event field, so a transaction can be counted by its name. The
  // amount is signed: spending 215 is recorded as -215, next to the balance.
  publisher->Transaction("money", 2, -215, 1000, "get_new_item");
  app->LogEvent("ad_impression", {{"ad_platform", "mediation"}, {"value", 0.0015}});
  attribution->TrackEvent("hz3m8r");
  // A float argument is written as 4.0, not as 4.
  social->LogAppEvent("rewardedWatched", 4.0f);
  {
    // The capture ends with this block, so it covers the settings call alone.
    eng::LogCapture capture;
    publisher->ShowSettings();
    EXPECT_TRUE(capture.Contains("settings view"));
  }
  EXPECT_EQ(
      Lines(),
      (std::vector<std::string>{
          R"({"service":"publisher_analytics","operation":"transaction","event":"money","level":2,"amount":-215,"balance":1000,"source":"get_new_item","frame":2,"time":1.0})",
          R"({"service":"app_analytics","operation":"log_event","event":"ad_impression","params":[{"key":"ad_platform","type":"text","value":"mediation"},{"key":"value","type":"double","value":0.0015}],"frame":2,"time":1.0})",
          R"({"service":"attribution","operation":"track_event","event":"hz3m8r","frame":2,"time":1.0})",
          R"({"service":"social_app_events","operation":"log_app_event","event":"rewardedWatched","value_to_sum":4.0,"frame":2,"time":1.0})",
          R"({"service":"publisher_analytics","operation":"settings_view","frame":2,"time":1.0})"}));
  // Count finds a record by its event, as with money here, and also by its operation: the settings
  // record has no event at all.
  EXPECT_EQ(log->Count("money"), 1u);
  EXPECT_EQ(log->Count("settings_view"), 1u);
}

TEST_F(TelemetryTest, CollectionOffKeepsNoEvents) {
  app->SetAnalyticsCollectionEnabled(false);
  // Dropped, not held back: turning collection on again does not bring this event out, so only the
  // later one is counted.
  app->LogEvent("watch_rewarded");
  app->SetAnalyticsCollectionEnabled(true);
  app->LogEvent("watch_rewarded");
  EXPECT_EQ(log->Count("watch_rewarded"), 1u);
  // The switch itself is recorded both times, even when it turns collection off.
  EXPECT_EQ(log->Count("enable_collection"), 2u);
}

TEST_F(TelemetryTest, DependencyCheckCompletesOnceOnAWorkerThread) {
  std::atomic<int> calls{0};
  // The callback writes these locals by reference from the worker, so they have to live until the
  // wait returns and are read only after it.
  std::thread::id where;
  // Starts as a failure, so that reading available afterwards proves the callback set it.
  game::DependencyStatus status = game::DependencyStatus::unavailableStorage;
  // Off beforehand, so the later check that it is on can only pass through the callback.
  app->SetAnalyticsCollectionEnabled(false);
  app->CheckDependencies([&](game::DependencyStatus s) {
    // What the bootstrap does there: only the service and the log.
    where = std::this_thread::get_id();
    status = s;
    ++calls;
    app->SetAnalyticsCollectionEnabled(true);
    app->DefaultInstance();
  });
  app->WaitForChecks();
  EXPECT_EQ(calls, 1);
  EXPECT_NE(where, std::this_thread::get_id());
  EXPECT_EQ(status, game::DependencyStatus::available);
  EXPECT_TRUE(app->collectionEnabled());
  EXPECT_EQ(log->Count("dependency_check"), 1u);
  EXPECT_EQ(log->Count("default_app_instance"), 1u);
  auto done = log->Last("dependency_check_completed");
  // Stops here if the completion was not recorded, before the result is dereferenced.
  ASSERT_TRUE(done);
  EXPECT_EQ(done->Field("status"), 0);
  EXPECT_EQ(done->frame, 2u);  // the worker stamps with the last finished frame
}

TEST_F(TelemetryTest, DependencyCheckReportsAStoreThatCannotKeepRecords) {
  // An unready recorder is what makes the check report unavailable storage.
  recorder->ready = false;
  // Starts at -1, so a callback that never ran cannot pass for a result.
  std::atomic<int> status{-1};
  app->CheckDependencies([&](game::DependencyStatus s) { status = static_cast<int>(s); });
  // The second callback throws on the worker. An exception that left a thread's function would end
  // the program, so reaching the lines after the wait shows it was caught.
  app->CheckDependencies([](game::DependencyStatus) { throw std::runtime_error("boom"); });
  app->WaitForChecks();
  EXPECT_EQ(status, static_cast<int>(game::DependencyStatus::unavailableStorage));
  EXPECT_STREQ(game::DependencyStatusName(game::DependencyStatus::unavailableStorage),
               "unavailable_storage");
}

// The line is written without the JSON library; it must be the library's line to the byte, for
// every kind of value and text (and the rare text that is not UTF-8 goes through the library).
TEST(TelemetryLineTest, TheLineWrittenDirectlyIsTheJsonLibrarysLine) {
  // The text with a nul gives its length, 11 bytes, because a plain literal would stop at the nul.
  // The last four texts are not valid UTF-8 and take the library's path.
  const std::vector<std::string> texts{"",
                                       "plain",
                                       "quote \" back \\ slash /",
                                       "\b\f\n\r\t",
                                       std::string("nul \0 and \x1f", 11),
                                       "del \x7f",
                                       "é ü 😀 中",
                                       "bad \xff byte",
                                       "cut \xe2\x82",
                                       "overlong \xc0\xaf",
                                       "surrogate \xed\xa0\x80"};
  // Chosen for where number formatting tends to differ: negative zero, very large and very small
  // values that need an exponent, and the smallest double above zero. NaN and infinity have no
  // JSON number, so the direct writer has to follow what the library does with them.
  const std::vector<double> numbers{0.0,
                                    -0.0,
                                    0.1,
                                    1250.5,
                                    1e16,
                                    1.5e-7,
                                    1e-5,
                                    1e21,
                                    123.456,
                                    -2.5e300,
                                    5e-324,
                                    std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity()};
  std::vector<game::TelemetryRecord> records;
  // Each text is tried in four places: the event, a parameter's key, its value and an extra field,
  // since each of them has to be escaped.
  for (const std::string& text : texts) {
    game::TelemetryRecord r = game::TelemetryRecord::Of("publisher_analytics", "custom_event");
    r.event = text;
    r.level = -7;
    auto& params = r.params.Reuse();
    auto& p = params.Append();
    p = {text, game::EventParameters::Value(text)};
    r.fields.Set("source", text);
    records.push_back(r);
  }
  for (const double x : numbers) {
    game::TelemetryRecord r = game::TelemetryRecord::Of("social_app_events", "log_app_event");
    r.params.Reuse();  // an empty bag
    r.fields.Set("value_to_sum", x);
    // The integer extremes, here and in the frame below, catch a writer that narrows or changes
    // the sign.
    r.fields.Set("amount", std::numeric_limits<int64_t>::min());
    // Gives both booleans over the list: 1250.5 writes true and 0.1 writes false. NaN compares
    // false.
    r.fields.Set("enabled", x > 1.0);
    r.time = x;
    r.frame = std::numeric_limits<uint64_t>::max();
    records.push_back(r);
  }
  {
    game::TelemetryRecord r = game::TelemetryRecord::Of("app_analytics", "log_event");
    r.params.Reuse().Append() = {"value", game::EventParameters::Value(0.0015)};
    // The smallest int32, written as a subtraction because 2147483648 by itself does not fit an
    // int.
    r.params->Append() = {"minute", game::EventParameters::Value(int32_t{-2147483647 - 1})};
    // Both formatters have to settle this clash of keys in the same way.
    r.fields.Set("frame", 3);  // named like the line's own key
    records.push_back(r);
  }
  // No expected text is written out: the library's formatter is the reference for every record.
  for (const auto& r : records) {
    EXPECT_EQ(game::FormatTelemetryLine(r), game::FormatTelemetryLineWithJson(r));
  }
}

}  // namespace
