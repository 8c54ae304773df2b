/*
 * Starts the built executable as a child process and judges it from outside, by its exit code,
 * printed output, log and screenshot. Two tests go through Run, which waits for the program to
 * end; the signal test forks for itself, because it needs the child's pid while the child still
 * runs. Each test works in a temporary directory named after it.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The real executable in windowed mode with no display, as `SDL_VIDEODRIVER=offscreen
// tapdrive ...` runs it.
class WindowedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tapdrive-window-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A log or screenshot left by an interrupted run could pass for a new one, so the old
    // directory goes first.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The command goes through a shell, so args are split at spaces, and error text joins the normal
  // text appended to output. Returns the exit code, or -1 when no pipe opened or the shell did not
  // exit normally.
  int Run(const std::string& driver, const std::string& args, std::string& output) {
    const std::string cmd = "SDL_VIDEODRIVER=" + driver + " " + TAPDRIVE_BINARY + " --data-dir " +
                            (dir / "data").string() + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::array<char, 512> buf{};
    while (pipe && fgets(buf.data(), buf.size(), pipe))
      output += buf.data();
    const int status = pipe ? pclose(pipe) : -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Reads the file anew on each call and gives an empty string while it does not exist, so a test
  // can poll it.
  std::string Log() const {
    std::ifstream f(dir / "data" / "tapdrive.log");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  fs::path dir;
};

TEST_F(WindowedRunTest, OffscreenRunWritesAScreenshotOfTheRequestedSize) {
  std::string out;
  const fs::path shot = dir / "shots" / "shot.png";
  const int code =
      Run("offscreen", "--frames 5 --width 360 --height 640 --screenshot " + shot.string(), out);
  if (out.find("cannot") != std::string::npos && code == 4) GTEST_SKIP() << out;
  ASSERT_EQ(code, 0) << out;
  int w = 0, h = 0, n = 0;
  // The last argument asks for three channels whatever the file holds, which the steps of 3 below
  // rely on.
  unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr) << out;
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 640);
  // Not one flat colour: whatever the first scene shows, some pixels differ from the first.
  size_t differing = 0;
  for (size_t i = 3; i < static_cast<size_t>(w) * static_cast<size_t>(h) * 3; i += 3)
    differing += px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2];
  EXPECT_GT(differing, 100u);
  stbi_image_free(px);
  // The first frame is on screen before the sound device is looked for.
  const std::string log = Log();
  const size_t shown = log.find("first frame shown ");
  ASSERT_NE(shown, std::string::npos) << log;
  EXPECT_NE(log.find(" ms after start", shown), std::string::npos) << log;
  // npos is the largest size_t, so this also holds when the log never mentions sound.
  EXPECT_LT(shown, log.find("sound"));
  EXPECT_NE(log.find("tapdrive quit"), std::string::npos);
}

TEST_F(WindowedRunTest, NoVideoDriverSaysSoOnceAndSuggestsHeadless) {
  std::string out;
  EXPECT_EQ(Run("no-such-driver", "--frames 1", out), 4);
  EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}

TEST_F(WindowedRunTest, SigtermEndsTheWindowLoopThroughTheQuitHooks) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string data = (dir / "data").string();
    execl(TAPDRIVE_BINARY, TAPDRIVE_BINARY, "--data-dir", data.c_str(),
          static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit skips the exit handlers and buffered output copied from
    // the test process.
    _exit(127);
  }
  // Wait until the loop runs (the log shows the start), then ask it to stop.
  for (int i = 0; i < 100 && Log().find("window:") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  if (Log().find("window:") == std::string::npos) GTEST_SKIP() << "no OpenGL context here";
  // A process ended by SIGTERM's default action does not count as exited, so this shows that the
  // program handled the signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(Log().find("tapdrive quit"), std::string::npos);
}

}  // namespace
