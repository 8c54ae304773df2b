// The real game on a small volume that fills up: a tmpfs this test mounts (it needs root; it
// skips where mounting is not allowed).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/Child.h"
#include "tests/reliability/TempDir.h"

namespace {

using namespace std::chrono_literals;
using reliability::Child;
using reliability::ReadLines;
using reliability::TempDir;
namespace fs = reliability::fs;

// Room left beside the filler: the save's shared-memory file (32 KiB) fits, its growing -wal
// soon does not.
constexpr size_t kSlack = 36 * 1024;

size_t FreeBytes(const fs::path& dir) {
  struct statvfs st {};
  if (statvfs(dir.c_str(), &st) != 0) return 0;
  return static_cast<size_t>(st.f_bavail) * st.f_frsize;
}

size_t CountLines(const fs::path& file, const std::string& fragment) {
  const std::vector<std::string> lines = ReadLines(file);
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(fragment) != std::string::npos;
  }));
}

// A value of the save, read while no game runs; "" when there is none. Read as immutable, so
// the reader leaves no shared-memory file to take the volume's room.
std::string Saved(const fs::path& db, const char* key) {
  sqlite3* raw = nullptr;
  std::string out;
  const std::string uri = "file:" + db.string() + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    const std::string sql = std::string("SELECT value FROM prefs WHERE key = '") + key + "'";
    if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(raw);
  return out;
}

class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(volume_);
    if (mount("tapdrive-test", volume_.c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
    }
    mounted_ = true;
    fs::create_directories(data_);
  }
  void TearDown() override {
    if (mounted_) umount2(volume_.c_str(), MNT_DETACH);
  }

  std::vector<std::string> Game(const std::string& seconds) const {
    return {TAPDRIVE_BINARY, "--headless", "--autoplay",  "--seconds",
            seconds,         "--data-dir", data_.string()};
  }
  // Fills the volume up to kSlack, anew each time.
  void Fill() const {
    fs::remove(filler_);
    const size_t free = FreeBytes(volume_);
    ASSERT_GT(free, kSlack);
    std::ofstream out(filler_, std::ios::binary);
    const std::string block(4096, 'x');
    for (size_t n = 0; n + block.size() <= free - kSlack; n += block.size())
      out << block;
    out.close();
  }
  bool WaitFor(const std::function<bool()>& seen, Child& game) const {
    const auto until = Child::Clock::now() + 120s;
    while (!seen() && game.running() && Child::Clock::now() < until)
      std::this_thread::sleep_for(10ms);
    return seen();
  }
  void ExpectWholeTelemetry() const {
    for (const std::string& line : ReadLines(data_ / "telemetry.jsonl"))
      EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  }

  TempDir dir_;
  const fs::path volume_ = dir_ / "volume";
  const fs::path data_ = volume_ / "data";
  const fs::path filler_ = volume_ / "filler";
  bool mounted_ = false;
};

TEST_F(FullDiskTest, TheSaveGetsTheRoomBackFirstAndARunEndingUnsavedExitsWith6) {
  const fs::path out = dir_ / "out.txt";
  {
    Child first(Game("5"), out);
    ASSERT_EQ(first.Wait(120s), 0) << ReadLines(out).size();
  }
  const std::string playedBefore = Saved(data_ / "save.db", "totalTimeSpent");
  ASSERT_FALSE(playedBefore.empty());
  const auto resumedLines = [&] {
    return CountLines(data_ / "telemetry.jsonl", "\"operation\":\"resumed\"");
  };

  // Full, then the room comes back mid-run: the save takes it, then the log and telemetry
  // resume with one line each, and the run ends saved.
  Fill();
  {
    Child game(Game("100000"), out);
    ASSERT_TRUE(WaitFor([&] { return CountLines(out, "Save store: could not") > 0; }, game))
        << "the save never ran out of room";
    fs::remove(filler_);
    ASSERT_TRUE(WaitFor([&] { return CountLines(out, "works again") > 0; }, game));
    ASSERT_TRUE(WaitFor([&] { return resumedLines() > 0; }, game));
    game.Terminate();
    EXPECT_EQ(game.Wait(0ms), 0);
  }
  EXPECT_EQ(resumedLines(), 1u);
  EXPECT_EQ(CountLines(data_ / "tapdrive.log", "log: writing again"), 1u);
  ExpectWholeTelemetry();
  const std::string played = Saved(data_ / "save.db", "totalTimeSpent");
  EXPECT_GT(std::stod(played.empty() ? "0" : played), std::stod(playedBefore))
      << "the quit's save is on disk";

  // Full all through: the run plays on, the log and telemetry go quiet, and the exit code says
  // the progress is not on disk.
  Fill();
  {
    Child full(Game("60"), out);
    EXPECT_EQ(full.Wait(120s), 6);
  }
  EXPECT_EQ(CountLines(out, "database or disk is full"), 1u);
  EXPECT_EQ(CountLines(out, "the last save failed"), 1u);
  EXPECT_EQ(Saved(data_ / "save.db", "totalTimeSpent"), played);
  const std::vector<std::string> log = ReadLines(data_ / "tapdrive.log");
  const auto failed = std::find_if(log.rbegin(), log.rend(), [](const std::string& l) {
    return l.find("Save store: could not") != std::string::npos;
  });
  // The failure's own line reaches the file when it has room; nothing after it but the line a
  // closing store's log writes as the room is given back.
  if (failed != log.rend()) {
    EXPECT_EQ(failed - log.rbegin(), 1);
  }
  EXPECT_EQ(log.back().rfind("log: writing again", 0), 0u) << log.back();
  ExpectWholeTelemetry();
  EXPECT_EQ(resumedLines(), 1u);
}

}  // namespace
