/*
 * Checks the game from two sides: as a whole process, through its exit code and printed text, and
 * in-process, through the option parser and the scenario parser. The process tests share a fixture
 * that gives each test an empty directory for scripts and game data. The exit codes they expect
 * are 0 for a run that went through, 1 for a script that failed while running, 2 for arguments or
 * a script refused, and 3 for a data directory that cannot be made. The parser tests need no files
 * and look at the returned errors directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"

namespace {

namespace fs = std::filesystem;

// The code is -1 when the process could not be started or did not exit normally; the output holds
// stdout and stderr together.
struct Result {
  int code;
  std::string output;
};

// Runs the real executable, as a player or CI would.
Result RunGame(const std::string& args) {
  // popen hands back only stdout, so stderr is merged into it to make error messages visible.
  const std::string cmd = std::string(TAPDRIVE_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf{};
  // fgets takes at most 511 characters at a time, so a longer line arrives in pieces that are
  // joined again here. A null pipe skips the loop.
  while (pipe && fgets(buf.data(), buf.size(), pipe))
    out += buf.data();
  const int status = pipe ? pclose(pipe) : -1;
  // A status of -1 does not count as a normal exit, so a failed popen ends as code -1 and cannot
  // be mistaken for an exit code the tests expect.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture running side by side do not
    // share a directory. Removing it first clears what an aborted run left behind.
    dir = fs::temp_directory_path() /
          ("tapdrive-runner-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Returns the bare path, without a flag. A second call with the same name overwrites the first
  // file.
  std::string Script(const std::string& text, const std::string& name = "script.txt") {
    const fs::path p = dir / name;
    std::ofstream(p) << text;
    return p.string();
  }
  fs::path dir;
};

TEST_F(RunnerTest, HeadlessRunLeavesAStoreAndALog) {
  const Result r = RunGame("--headless --seconds 2 --data-dir " + (dir / "data").string());
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir / "data" / "save.db"));
  EXPECT_TRUE(fs::exists(dir / "data" / "tapdrive.log"));
}

TEST_F(RunnerTest, ScenarioChecksPassAndAFailedCheckNamesLineExpectedAndActual) {
  const std::string data = (dir / "data").string();
  const std::string good = Script(
      "# values survive in the store\n"
      "set-store int reachedLevel 5\n"
      "frames 3\n"
      "check-store reachedLevel 5\n"
      "check-store missing null\n");
  // Both runs use the same data directory: the first process stores reachedLevel 5 and the second,
  // which never sets it, reads it back. Swapping them would break the second check.
  Result r = RunGame("--headless --data-dir " + data + " --script " + good);
  EXPECT_EQ(r.code, 0) << r.output;

  const std::string bad = Script("frames 1\n\ncheck-store reachedLevel 4\nframes 1\n");
  r = RunGame("--headless --data-dir " + data + " --script " + bad);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(
      r.output.find("script.txt:3: check failed: store \"reachedLevel\": expected 4, actual 5"),
      std::string::npos)
      << r.output;
}

TEST_F(RunnerTest, BadInputExitsNonZeroWithAClearMessage) {
  const std::string data = " --data-dir " + (dir / "data").string();
  // The whole table is built, and its scripts written, before the first run, so each script needs
  // its own file name; only one may use the default. Values past a frame, seconds or build index
  // limit give code 1, while a bad time scale or an unknown command gives 2. 9.3e18 lies just
  // above the largest signed 64-bit number, about 9.22e18. /proc takes no new directories, even
  // from root.
  struct Case {
    std::string args;
    int code;
    std::string message;
  } cases[] = {
      {"--headless --frames x" + data, 2, "--frames takes a whole number"},
      {"--headless --wat" + data, 2, "unknown option '--wat'"},
      {"--headless --script " + (dir / "none.txt").string() + data, 2, "cannot read the script"},
      {"--headless --script " + Script("frames 1\nfly away\n", "fly.txt") + data, 2,
       "fly.txt:2: unknown command 'fly'"},
      {"--headless --script " + Script("check-store a\n") + data, 2, "usage: check-store"},
      {"--headless --frames 1 --data-dir /proc/tapdrive-nowhere", 3,
       "cannot create the data directory"},
      {"--headless --script " + dir.string() + data, 2, "cannot read the script"},
      {"--headless --seconds 1e300 --dt 1" + data, 2, "--seconds takes a number from 0 to 1e9"},
      {"--headless --dt 1e-300 --frames 1" + data, 2, "--dt takes a frame time"},
      {"--headless --script " + Script("frames 1e300\n", "f.txt") + data, 1,
       "the frame count must be a whole number from 0 to 1e12"},
      {"--headless --script " + Script("frames 9.3e18\n", "g.txt") + data, 1,
       "the frame count must be a whole number from 0 to 1e12"},
      {"--headless --script " + Script("seconds 1e300\n", "s.txt") + data, 1,
       "the seconds must cover at most 1e12 frames"},
      {"--headless --script " + Script("check-scene 1e300\n", "c.txt") + data, 1,
       "the build index must be a whole number"},
      {"--headless --script " + Script("frames 1\ntime-scale 100.5\n", "t.txt") + data, 2,
       "t.txt:2: the time scale must be from 0 to 100, not '100.5'"},
      {"--headless --script " + Script("time-scale -0.01\n", "u.txt") + data, 2,
       "u.txt:1: the time scale must be from 0 to 100"},
      {"--headless --script " + Script("time-scale nan\n", "v.txt") + data, 2,
       "v.txt:1: the time scale must be a number"},
  };
  // Only a part of the output has to match, since the game may print other lines too.
  for (const Case& c : cases) {
    const Result r = RunGame(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
}

TEST(OptionsTest, ParsesValuesAndRejectsNonsense) {
  eng::Options o;
  // ParseOptions returns the error, if there is one, so false means that the arguments were
  // accepted.
  EXPECT_FALSE(eng::ParseOptions(
      {"--headless", "--dt", "0.02", "--frames", "10", "--seed", "7", "--fps", "0"}, o));
  EXPECT_TRUE(o.headless);
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  EXPECT_EQ(*o.frames, 10);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.fps, 0);
  // In turn: a zero frame time, a flag without its value, a negative seed, two run lengths that
  // exclude each other, a value that is not a number, and an empty path.
  for (const auto& bad : std::vector<std::vector<std::string>>{{"--dt", "0"},
                                                               {"--dt"},
                                                               {"--seed", "-1"},
                                                               {"--frames", "1", "--seconds", "1"},
                                                               {"--seconds", "nan"},
                                                               {"--data-dir", ""}}) {
    eng::Options x;
    EXPECT_TRUE(eng::ParseOptions(bad, x).has_value()) << bad[0];
  }
  // 0 was accepted above, while -1 and 1001 are out of range and 60.5 is not whole. A refused
  // value must leave fps unset, so that a caller cannot pick up half-parsed input.
  for (const char* fps : {"-1", "1001", "60.5", "x"}) {
    eng::Options x;
    const std::optional<std::string> error = eng::ParseOptions({"--fps", fps}, x);
    ASSERT_TRUE(error.has_value()) << fps;
    EXPECT_NE(error->find("--fps"), std::string::npos) << *error;
    EXPECT_FALSE(x.fps.has_value());
  }
}

TEST(ScenarioTest, SplitsQuotedArgumentsAndComments) {
  std::string error;
  // Quotes keep a space inside one argument and are themselves dropped; the text from the # on is
  // left out.
  EXPECT_EQ(eng::Scenario::Split("check-text \"Canvas/Money Label\" \"12 $\" # money", error),
            (std::vector<std::string>{"check-text", "Canvas/Money Label", "12 $"}));
  // The returned arguments do not matter here, only the error.
  eng::Scenario::Split("echo \"open", error);
  EXPECT_EQ(error, "unclosed quote");
}

TEST(ScenarioTest, ACommandNameIsTakenOnceAndKeepsItsFirstHandler) {
  eng::Scenario scenario;
  auto none = [](eng::ScenarioContext&, const eng::Scenario::Args&) {};
  scenario.AddCommand("poke", 0, 0, "poke", none);
  EXPECT_THROW(scenario.AddCommand("poke", 1, 1, "poke N", none), std::logic_error);
  // "frames" was not added by this test: a new Scenario already has it, and the built-in commands
  // are protected in the same way.
  EXPECT_THROW(scenario.AddCommand("frames", 0, 0, "frames", none), std::logic_error);
  // Parse returns an empty string on success. The refused second registration allowed one
  // argument, so "poke 1" failing with the first usage text shows that nothing of it was kept.
  EXPECT_EQ(scenario.Parse("poke\n", "t"), "");
  EXPECT_EQ(scenario.Parse("poke 1\n", "t"), "t:1: wrong arguments; usage: poke");
}

}  // namespace

namespace {

// Unnamed namespaces in one source file are the same namespace, so the fixture above can be used
// here. A failed check in the script would turn the exit code into 1.
TEST_F(RunnerTest, FlowScenarioLoopsThroughTheLevelScenes) {
  const Result r = RunGame("--headless --data-dir " + (dir / "data").string() + " --script " +
                           std::string(TAPDRIVE_TEST_DATA) + "/scenarios/flow_loop.txt");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir / "data" / "telemetry.jsonl"));
}

}  // namespace
