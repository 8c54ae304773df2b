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

}  // namespace
