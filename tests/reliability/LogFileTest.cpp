#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/reliability/TempDir.h"

namespace {

using reliability::ReadLines;
using reliability::TempDir;

// The log writes into a file of the test's own; echo and the limit go back afterwards.
class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    ASSERT_TRUE(eng::Log::SetFile(file.string()));
  }
  void TearDown() override {
    eng::Log::SetFile("");
    eng::Log::SetFileLimit(eng::Log::kFileLimit);
  }
  TempDir dir;
  const reliability::fs::path file = dir / "tapdrive.log";
};

TEST_F(LogFileTest, ARepeatedLineIsWrittenOnceWithItsCountBeforeTheNextDifferentLine) {
  eng::LogCapture capture;
  for (int i = 0; i < 3601; ++i)
    eng::Log::Write("car: no wheel collider");
  eng::Log::Write("level 2 started");
  eng::Log::Write("a");
  eng::Log::Write("b");
  eng::Log::Write("a");
  eng::Log::Write("a");
  eng::Log::SetFile("");  // the end of the run says how often the last line came
  EXPECT_EQ(ReadLines(file),
            (std::vector<std::string>{"car: no wheel collider", "… repeated 3,600 times",
                                      "level 2 started", "a", "b", "a", "… repeated 1 times"}));
  // Tests still see every line.
  EXPECT_EQ(capture.Count("car: no wheel collider"), 3601u);
}

TEST_F(LogFileTest, TheCountIsWrittenWithThousandsSeparators) {
  const struct {
    size_t repeats;
    const char* text;
  } cases[] = {{2, "2"}, {999, "999"}, {1000, "1,000"}, {65536, "65,536"}, {1234567, "1,234,567"}};
  for (const auto& c : cases) {
    eng::Log::Write("before");
    for (size_t i = 0; i <= c.repeats; ++i)
      eng::Log::Write("again");
    eng::Log::Flush();
    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "… repeated " + std::string(c.text) + " times") << c.repeats;
  }
}

TEST_F(LogFileTest, TheFileRollsOverAtItsLimitKeepingOneOldFileAndWholeLines) {
  eng::Log::SetFileLimit(100);
  // Lines of 10 bytes with the newline: ten fit a file exactly.
  for (int i = 0; i < 35; ++i)
    eng::Log::Write("line " + std::to_string(1000 + i));
  std::vector<std::string> old = ReadLines(file.string() + ".1");
  std::vector<std::string> current = ReadLines(file);
  ASSERT_EQ(old.size(), 10u);
  EXPECT_EQ(old.front(), "line 1020");
  EXPECT_EQ(old.back(), "line 1029");
  EXPECT_EQ(current, (std::vector<std::string>{"line 1030", "line 1031", "line 1032", "line 1033",
                                               "line 1034"}));
  EXPECT_FALSE(reliability::fs::exists(file.string() + ".2"));

  // A line longer than the limit is kept whole, alone in a file.
  const std::string longLine(150, 'x');
  eng::Log::Write(longLine);
  eng::Log::Write("line 2000");
  EXPECT_EQ(ReadLines(file.string() + ".1"), std::vector<std::string>{longLine});
  EXPECT_EQ(ReadLines(file), std::vector<std::string>{"line 2000"});
}

TEST_F(LogFileTest, AFileReopenedNearItsLimitRollsOverAtTheNextLine) {
  eng::Log::Write(std::string(94, 'o'));  // 95 bytes, as an earlier run left it
  eng::Log::SetFile("");
  eng::Log::SetFileLimit(100);
  ASSERT_TRUE(eng::Log::SetFile(file.string()));
  eng::Log::Write("next run");
  eng::Log::Write("goes on");
  EXPECT_EQ(ReadLines(file.string() + ".1"), std::vector<std::string>{std::string(94, 'o')});
  EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"next run", "goes on"}));
}

// A repeat count belongs with the line it counts: one that no longer fits the old file is left
// out of the files rather than heading the new one.
TEST_F(LogFileTest, AFileStartedByARolloverBeginsWithARealLine) {
  eng::Log::SetFileLimit(100);
  for (const int room : {0, 20, 21}) {
    SCOPED_TRACE(room);
    eng::Log::SetFile("");
    reliability::fs::remove(file);
    ASSERT_TRUE(eng::Log::SetFile(file.string()));
    // Two lines leave `room` bytes in the file, the second one coming three times; the next
    // line cannot fit after its count (21 bytes).
    eng::Log::Write(std::string(static_cast<size_t>(88 - room), 'f'));
    for (int i = 0; i < 3; ++i)
      eng::Log::Write("again 1234");
    const std::string next = "next " + std::string(74, 'n');
    eng::Log::Write(next);
    const std::vector<std::string> current = ReadLines(file);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.front(), next);
    const std::vector<std::string> old = ReadLines(file.string() + ".1");
    ASSERT_FALSE(old.empty());
    EXPECT_EQ(old.back(), room >= 21 ? "… repeated 2 times" : "again 1234");
  }
}

// While the save has no room the file gets nothing; afterwards one line says how much it missed,
// and a repeat that spans the gap is not counted against a line the file never got.
TEST_F(LogFileTest, WhileTheDiskIsYieldedLinesAreLeftOutAndCountedOnce) {
  eng::LogCapture capture;
  eng::Log::Write("before");
  eng::Log::YieldDisk(true);
  EXPECT_TRUE(eng::Log::DiskYielded());
  eng::Log::Write("while full");
  eng::Log::Write("while full");
  eng::Log::Write("also while full");
  eng::Log::YieldDisk(false);
  eng::Log::Write("also while full");
  eng::Log::Write("after");
  EXPECT_FALSE(eng::Log::DiskYielded());
  EXPECT_EQ(
      ReadLines(file),
      (std::vector<std::string>{
          "before", "log: writing again; 3 lines were left out while the save needed the room",
          "also while full", "after"}));
  EXPECT_EQ(capture.Count("while full"), 4u) << "tests and stderr still see every line";
  EXPECT_EQ(capture.Count("writing again"), 0u);
}

}  // namespace
