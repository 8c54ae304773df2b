/*
 * Runs the built game as a child process and judges it by its exit code and the text it printed.
 * The fixture composes the argument string: base flags that keep the game's data under the
 * fixture's own directory, plus a scenario file written just before the run. /dev/full accepts an
 * open but fails writes with ENOSPC, so a full disk can be had without filling one. One test sends
 * that device through several output routes, the other gives record targets that cannot be opened
 * and then one that can.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/reliability/TempDir.h"
#include "tests/runner/RunGame.h"

// Output the game was asked for that cannot be written ends the real game with code 2, the path
// and the reason; a bad path given by a flag fails before anything is written.
namespace {

namespace fs = std::filesystem;

using testing_support::RunGame;

class OutputErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, and it holds for both tests here.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  }
  std::string Script(const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
    std::ofstream(path) << text;
    // The leading space lets the result be appended straight to Headless(). The temporary stream
    // above is closed at the end of its statement, so the file is complete before the game starts.
    return " --script " + path.string();
  }
  std::string Headless() const {
    return "--headless --remote-config none --data-dir " + (dir / "data").string();
  }

  reliability::TempDir dir;
};

TEST_F(OutputErrorsTest, AFullDiskUnderAnyOutputExitsTwoWithThePathAndTheReason) {
  struct Case {
    std::string args;
    std::string out;
    std::string message;
  };
  // With standard output sent to /dev/null or /dev/full, run.output holds only stderr, so the
  // message must appear there. A script's failure also carries the file name and line: dump-state
  // stands on the second line, hence "state.txt:2".
  const std::vector<Case> cases = {
      {" --frames 3 --profile /dev/full", "/dev/null",
       "cannot write the profile '/dev/full': No space left on device"},
      {Script("store.txt", "dump-store /dev/full\necho after\n"), "/dev/null",
       "store.txt:1: cannot write the store dump '/dev/full': No space left on device"},
      {Script("state.txt", "frames 2\ndump-state /dev/full\n"), "/dev/null",
       "state.txt:2: cannot write the state dump '/dev/full': No space left on device"},
      {" --frames 3 --state-hash", "/dev/full",
       "cannot write standard output: No space left on device"},
      {Script("out.txt", "dump-store\n"), "/dev/full",
       "out.txt:1: cannot write standard output: No space left on device"},
      {Script("echo.txt", "echo hello\n"), "/dev/full", "cannot write standard output"},
  };
  for (const Case& c : cases) {
    const auto run = RunGame(Headless() + c.args, c.out);
    EXPECT_EQ(run.code, 2) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    // Counts each "tapdrive: " by searching again one character past the last hit. A failure
    // reported both at the write and again at exit would give 2.
    size_t said = 0;
    for (size_t at = run.output.find("tapdrive: "); at != std::string::npos;
         at = run.output.find("tapdrive: ", at + 1))
      ++said;
    EXPECT_EQ(said, 1u) << "one message, once: " << run.output;
  }
}

TEST_F(OutputErrorsTest, AnUnwritableRecordTargetFailsAtStartBeforeAnythingIsWritten) {
  fs::create_directories(dir / "adir");
  // The first target lies in a directory that does not exist, the second is itself a directory.
  const std::vector<std::string> targets = {(dir / "missing" / "run.json").string(),
                                            (dir / "adir").string()};
  for (const std::string& target : targets) {
    const auto run = RunGame(Headless() + " --seconds 100 --record " + target);
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("tapdrive: cannot write the recording '" + target + "': "),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(dir / "data")) << "the run began before the target was tried";
  }
  // A writable target: the probe leaves no file behind, the recording is written at quit.
  const fs::path good = dir / "run.json";
  // This run must come after the loop, because it may create the data directory whose absence the
  // loop checks.
  const auto run = RunGame(Headless() + " --frames 2 --record " + good.string());
  EXPECT_EQ(run.code, 0) << run.output;
  // file_size throws when the file is missing, which gtest also reports as a failure.
  EXPECT_GT(fs::file_size(good), 0u);
}

}  // namespace
