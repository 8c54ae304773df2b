/*
 * Runs the game headless on scripted drives and on bad --scene values, and judges each run by its
 * exit code and output. Both tests own a data directory that every run receives and that is
 * removed before and after use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/runner/Options.h"
#include "tests/runner/RunGame.h"

namespace {

namespace fs = std::filesystem;

testing_support::GameRun RunGame(const std::string& args, const fs::path& data) {
  return testing_support::RunGame("--headless --data-dir " + data.string() + " " + args);
}

// One directory per test, since ctest runs them side by side.
struct DataDir {
  // Named after the running test, so a DataDir has to be created inside a test body, where
  // current_test_info() is not null.
  fs::path path = fs::temp_directory_path() /
                  ("tapdrive-demo-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  DataDir() { fs::remove_all(path); }
  ~DataDir() { fs::remove_all(path); }
};

// By keys, and by touch alone as on a phone.
TEST(VehicleDemoSceneTest, TheScenariosDriveTheDemoCar) {
  DataDir data;
  for (const char* name : {"vehicle_demo.txt", "test_drive_touch.txt"}) {
    // DataDir clears the path only once, so the second script would otherwise start on the first
    // one's save.
    fs::remove_all(data.path);
    const auto r = RunGame(
        "--scene 1 --script " + std::string(TAPDRIVE_TEST_DATA) + "/scenarios/" + name, data.path);
    EXPECT_EQ(r.code, 0) << name << "\n" << r.output;
  }
}

TEST(VehicleDemoSceneTest, SceneFlagTakesABuildIndexOfTheBuildList) {
  eng::Options o;
  EXPECT_FALSE(eng::ParseOptions({"--scene", "1"}, o));
  EXPECT_EQ(o.scene, 1);

  DataDir data;
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"--scene 13 --frames 1",
       "--scene 13: no scene with that build index (13 in the build, 0 to 12)"},
      {"--scene -1 --frames 1", "--scene takes a build index from 0 to 9999, not '-1'"},
      {"--scene one --frames 1", "--scene takes a build index from 0 to 9999, not 'one'"},
      {"--scene", "--scene needs a value"},
  };
  // 13 passes the parser's range of 0 to 9999 and is refused against the build's 13 scenes.
  for (const Case& c : cases) {
    const auto r = RunGame(c.args, data.path);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
}

}  // namespace
