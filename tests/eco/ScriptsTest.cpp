/*
 * Runs the tools under scripts/ through the shell with --help, an unknown flag and a bad value,
 * and checks the exit code and the printed usage. The state git reports for the tree is taken
 * before and after, so a tool that leaves a changed or new file behind fails the test.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/render/GameRun.h"

namespace {

const std::string kRoot = std::string(TAPDRIVE_TEST_DATA) + "/../..";

// With /dev/null as input, a tool that asks a question reads end of file instead of waiting. A
// hung one is ended after 60 s with code 124, which is neither of the codes expected below.
gamerun::Result Script(const std::string& command) {
  return gamerun::Shell("cd " + kRoot + " && timeout 60 scripts/" + command + " </dev/null");
}

// Untracked files are listed one by one, as git would otherwise show a new directory as one line
// and hide a file added to it. Ignored files are not listed.
std::string TreeStatus() {
  return gamerun::Shell("git -C " + kRoot + " status --porcelain --untracked-files=all").output;
}

// Asked for help, each tool says how to use it and does nothing; an unknown flag or a bad value
// is refused with its usage and exit 2, before anything is built, formatted or written.
TEST(ScriptsTest, HelpUnknownFlagsAndBadValuesDoNothing) {
  const struct {
    const char* script;
    const char* badValue;
  } cases[] = {
      {"balance", "--seeds 0"},
      {"check-format", "extra"},
      {"crash-test", "0"},
      {"format", "extra"},
      {"fuzz", "--help-me"},
      {"fuzz", "1m"},
      {"make-icon", "icon.txt"},
      {"make-sprites", "no-such-sprite"},
      {"mutate-inputs", "--jobs 0"},
      {"package", "extra"},
      {"profile-report", "missing.csv"},
      {"setup", "extra"},
      {"test", "extra"},
      {"web", "extra"},
      {"web-bundle", "extra"},
      {"webserver.py", "extra"},
  };
  if (gamerun::Shell("git -C " + kRoot + " rev-parse").code != 0) GTEST_SKIP() << "not a git tree";
  const std::string before = TreeStatus();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const gamerun::Result help = Script(std::string(c.script) + " --help");
    EXPECT_EQ(help.code, 0) << help.output;
    EXPECT_NE(help.output.find("usage"), std::string::npos) << help.output;
    // The shell splits the value into words, so "--seeds 0" arrives as two arguments.
    for (const std::string& args : {std::string("--no-such-flag"), std::string(c.badValue)}) {
      const gamerun::Result bad = Script(std::string(c.script) + " " + args);
      EXPECT_EQ(bad.code, 2) << args << "\n" << bad.output;
      EXPECT_NE(bad.output.find("usage"), std::string::npos) << args << "\n" << bad.output;
      EXPECT_EQ(bad.output.find("Traceback"), std::string::npos) << args << "\n" << bad.output;
    }
  }
  EXPECT_EQ(TreeStatus(), before);
}

}  // namespace
