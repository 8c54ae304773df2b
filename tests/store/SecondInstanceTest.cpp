/*
 * Runs the real game binary as child processes sharing one temporary data directory. The first
 * must log its start before the second is launched, which is then checked for its exit code and
 * exact message. Killing the first lets a third run show that the directory still opens.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/runner/RunGame.h"
#include "tests/store/TempDir.h"

namespace {

using eng::testing_files::TempDir;
using testing_support::RunGame;

std::string ReadFile(const std::string& path) {
  // A file that does not exist yet reads as empty, so polling can begin before the log appears.
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A headless game that plays until it is stopped; killed with the test if still running.
class RunningGame {
 public:
  explicit RunningGame(const std::string& dataDir) {
    pid_ = fork();
    if (pid_ == 0) {
      execl(TAPDRIVE_BINARY, TAPDRIVE_BINARY, "--headless", "--data-dir", dataDir.c_str(),
            static_cast<char*>(nullptr));
      // Reached only if execl fails; _exit skips the exit handlers and buffered output copied from
      // the test process.
      _exit(127);
    }
  }
  ~RunningGame() {
    if (pid_ > 0) Kill(SIGKILL);
  }
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  // Waits until the log says the game started (its save is open by then); false if it exits.
  bool WaitUntilStarted(const std::string& log) {
    // 3000 tries 10 ms apart wait at least 30 seconds; running out leaves the child for the
    // destructor to kill.
    for (int i = 0; i < 3000; ++i) {
      if (ReadFile(log).find(" started, seed ") != std::string::npos) return true;
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        // Already reaped, so the destructor must not signal this pid again.
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // The wait status.
  int Kill(int signal) {
    // Needs a live child: a pid of -1 would signal every process it may.
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
};

TEST(SecondInstanceTest, IsRefusedWithCode3WhileTheFirstRunsAndACrashBlocksNothing) {
  TempDir dir;
  const std::string data = dir.File("data");
  RunningGame first(data);
  ASSERT_TRUE(first.WaitUntilStarted(data + "/tapdrive.log"));

  const auto second = RunGame("--headless --frames 1 --data-dir " + data);
  EXPECT_EQ(second.code, 3) << second.output;
  EXPECT_EQ(second.output, "tapdrive: The save in '" + data +
                               "' is in use by another running game; close that one first\n");

  // SIGKILL cannot be caught, so the game gets no chance to clean up.
  const int status = first.Kill(SIGKILL);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the first game was still playing";
  const auto next = RunGame("--headless --frames 2 --data-dir " + data);
  EXPECT_EQ(next.code, 0) << next.output;
}

}  // namespace
