/*
 * Runs the game headless on a data directory prepared with a linked or odd lock file, or a linked
 * save, and judges it by its exit code, its output and the files left behind. The links must be in
 * place before each run starts. A refused lock ends the run with code 3, while a linked save is
 * written and read back through its link.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/reliability/StoreFile.h"
#include "tests/runner/RunGame.h"
#include "tests/store/TempDir.h"

// A data directory whose save files are symbolic links: the lock is never taken through one, the
// save itself may live elsewhere.
namespace {

namespace fs = std::filesystem;
using eng::testing_files::TempDir;
using testing_support::RunGame;

class SaveLinksTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(data); }
  // The temporary stream closes at the end of its statement, so the script is complete on disk
  // before the game starts. It lies beside the data directory, and each call overwrites the last
  // one.
  testing_support::GameRun Play(const std::string& script) {
    std::ofstream(dir.File("s.txt")) << script;
    return RunGame("--headless --remote-config none --data-dir " + data.string() + " --script " +
                   dir.File("s.txt"));
  }

  // Must stay first: the two paths below are initialised from it.
  TempDir dir;
  fs::path data = dir.path() / "data";
  fs::path elsewhere = dir.path() / "elsewhere";
};

TEST_F(SaveLinksTest, ALinkedLockFileIsRefusedAndNothingIsCreatedThroughIt) {
  fs::create_directories(elsewhere);
  for (const bool dangling : {true, false}) {
    SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
    const fs::path target = elsewhere / "victim";
    fs::remove(target);
    if (!dangling) std::ofstream(target) << "keep";
    // Removes the link itself, not its target, so the second pass can create its own.
    fs::remove(data / "save.db.lock");
    fs::create_symlink(target, data / "save.db.lock");

    const auto run = Play("set-store int marker 7\n");
    EXPECT_EQ(run.code, 3) << run.output;
    EXPECT_NE(run.output.find("save.db.lock' is a symbolic link"), std::string::npos) << run.output;
    // Creating the lock through the dangling link would make the target appear.
    EXPECT_EQ(fs::exists(target), !dangling);
    if (!dangling) {
      // "keep" is 4 bytes; opening the target with truncation would leave 0.
      EXPECT_EQ(fs::file_size(target), 4u);
    }
    EXPECT_FALSE(fs::exists(data / "save.db")) << "the save was opened without its lock";
  }
}

TEST_F(SaveLinksTest, ALockThatIsNoPlainFileIsRefused) {
  // Opening one end of a fifo can block until the other end opens, and nothing here opens it, so
  // the run must be refused rather than hang.
  ASSERT_EQ(mkfifo((data / "save.db.lock").c_str(), 0644), 0);
  const auto run = Play("frames 1\n");
  EXPECT_EQ(run.code, 3) << run.output;
  EXPECT_NE(run.output.find("save.db.lock' is not a plain file"), std::string::npos) << run.output;
}

TEST_F(SaveLinksTest, ALinkedSaveIsFollowedAndTheGameSavesWhereItPoints) {
  fs::create_directories(elsewhere);
  // The target does not exist yet, so the first run has to create the save through the link.
  fs::create_symlink(elsewhere / "save.db", data / "save.db");

  const auto first = Play("set-store int marker 7\nframes 1\n");
  ASSERT_EQ(first.code, 0) << first.output;
  // Replacing the save by renaming a new file over it would have destroyed the link.
  EXPECT_TRUE(fs::is_symlink(data / "save.db"));
  const reliability::StoreFile saved = reliability::ReadStoreFile(elsewhere / "save.db");
  EXPECT_EQ(saved.integrity, "ok");
  ASSERT_TRUE(saved.keys.count("marker"));
  EXPECT_EQ(saved.keys.at("marker")["value"], 7);

  const auto again = Play("check-store marker 7\n");
  EXPECT_EQ(again.code, 0) << again.output;
}

}  // namespace
