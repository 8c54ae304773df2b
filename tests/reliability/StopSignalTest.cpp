/*
 * Runs the game once per long command, each time as a headless child process with a fresh data
 * directory. The script stores a marker and echoes a word before the command; the test polls the
 * child's output for that word, sends the signal, then checks exit code, output, log and save in
 * turn. The save is read only after the child has exited.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/reliability/Child.h"
#include "tests/reliability/StoreFile.h"
#include "tests/reliability/TempDir.h"

// SIGTERM in the middle of the longest commands a script may give ends the real game promptly,
// through its quit hooks, with the save whole and holding what was written before.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using reliability::Child;
using reliability::TempDir;

bool Says(const fs::path& output, const std::string& text) {
  for (const std::string& line : reliability::ReadLines(output)) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(StopSignalTest, SigtermDuringAHugeCommandEndsTheRunWithTheSaveIntact) {
  const std::vector<std::string> commands = {
      "frames 1e12",
      "seconds 1e9",
      "move 500 500 1e7",
      "board-buy\nframes 1\nboard-drag Board/Dock2 Track/Car 10000000",
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    // The path depends only on test name and pid, so every pass reuses it; construction and
    // destruction wipe it, and no earlier marker can pass for this one.
    TempDir dir;
    const fs::path script = dir / "long.txt";
    std::ofstream(script) << "frames 2\nset-store int marker 7\nframes 1\necho begun\n"
                          << command << "\necho after\n";
    const fs::path out = dir / "out.txt";
    Child game({TAPDRIVE_BINARY, "--headless", "--remote-config", "none", "--data-dir",
                (dir / "data").string(), "--script", script.string()},
               out);
    // At most 400 polls of 25 ms, about 10 s, cut short if the game exits.
    for (int i = 0; i < 400 && game.running() && !Says(out, "begun"); ++i)
      std::this_thread::sleep_for(25ms);
    ASSERT_TRUE(Says(out, "begun")) << reliability::LastLine(out);
    // The echo comes before the command, so this pause lets the game get into it.
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(game.running()) << "the command ended by itself";
    const auto asked = Child::Clock::now();
    kill(game.pid(), SIGTERM);
    const std::optional<int> code = game.Wait(10s);
    ASSERT_TRUE(code) << "still running 10 s after SIGTERM";
    EXPECT_LT(Child::Clock::now() - asked, 10s);
    EXPECT_EQ(*code, 0) << reliability::LastLine(out);
    EXPECT_FALSE(Says(out, "after")) << "the script went on past the signal";
    EXPECT_TRUE(Says(dir / "data" / "tapdrive.log", "tapdrive quit"));

    const reliability::StoreFile save = reliability::ReadStoreFile(dir / "data" / "save.db");
    EXPECT_EQ(save.error, "");
    EXPECT_EQ(save.integrity, "ok");
    // Must stop here on a missing key, since at() below would throw.
    ASSERT_TRUE(save.keys.count("marker"));
    EXPECT_EQ(save.keys.at("marker")["value"], 7);
  }
}

}  // namespace
