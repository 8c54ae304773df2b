#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/services/TelemetryFile.h"
#include "tests/reliability/TempDir.h"

namespace {

using reliability::ReadLines;
using reliability::TempDir;

game::TelemetryRecord Record(uint64_t frame) {
  game::TelemetryRecord r = game::TelemetryRecord::Of("publisher_analytics", "custom_event");
  r.event = "rw_tapped";
  r.level = 3;
  r.frame = frame;
  return r;
}

// The frames of a file's lines, each of which must be a whole JSON object.
std::vector<uint64_t> Frames(const reliability::fs::path& file) {
  std::vector<uint64_t> frames;
  for (const std::string& line : ReadLines(file)) {
    const auto json = nlohmann::json::parse(line, nullptr, false);
    EXPECT_TRUE(json.is_object()) << line;
    if (json.is_object()) frames.push_back(json.value("frame", uint64_t{0}));
  }
  return frames;
}

TEST(TelemetryFileTest, TheFileRollsOverAtItsLimitWithWholeJsonLines) {
  eng::Log::SetEcho(false);
  TempDir dir;
  const auto path = dir / "telemetry.jsonl";
  const size_t lineBytes = game::FormatTelemetryLine(Record(100)).size() + 1;
  // Room for three lines and a half: a fourth would be split if the limit were cut exactly.
  const size_t limit = lineBytes * 7 / 2;
  {
    game::TelemetryFile file(path.string(), limit);
    ASSERT_TRUE(file.Ready());
    for (uint64_t frame = 100; frame < 110; ++frame)
      file.Write(Record(frame));
  }
  EXPECT_EQ(Frames(path.string() + ".1"), (std::vector<uint64_t>{106, 107, 108}));
  EXPECT_EQ(Frames(path), (std::vector<uint64_t>{109}));
  EXPECT_FALSE(reliability::fs::exists(path.string() + ".2"));

  // The next run appends and rolls over at the same limit.
  game::TelemetryFile again(path.string(), limit);
  for (uint64_t frame = 110; frame < 113; ++frame)
    again.Write(Record(frame));
  EXPECT_EQ(Frames(path.string() + ".1"), (std::vector<uint64_t>{109, 110, 111}));
  EXPECT_EQ(Frames(path), (std::vector<uint64_t>{112}));
}

// A crash mid-line leaves a torn tail; the next run cuts it before it appends, so its first
// line does not join the torn one.
TEST(TelemetryFileTest, OpeningCutsATornTailBackToTheLastWholeLine) {
  eng::Log::SetEcho(false);
  const std::string whole = game::FormatTelemetryLine(Record(1)) + "\n";
  const std::string second = game::FormatTelemetryLine(Record(2));
  const struct {
    const char* name;
    std::string content;
    std::vector<uint64_t> kept;
    bool cut;
  } cases[] = {
      {"no newline", whole + second.substr(0, 20), {1}, true},
      {"newline but not JSON", whole + second.substr(0, 20) + "\n", {1}, true},
      {"only a torn line", second.substr(0, 20), {}, true},
      {"whole", whole + second + "\n", {1, 2}, false},
      {"empty", "", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto path = dir / "telemetry.jsonl";
    std::ofstream(path, std::ios::binary) << c.content;
    eng::LogCapture log;
    {
      game::TelemetryFile file(path.string());
      file.Write(Record(3));
    }
    std::vector<uint64_t> want = c.kept;
    want.push_back(3);
    EXPECT_EQ(Frames(path), want);
    EXPECT_EQ(log.Count("cut a torn last line"), c.cut ? 1u : 0u);
  }
}

// While the save needs the disk, records are left out; the first one after is preceded by one
// line that says how many.
TEST(TelemetryFileTest, RecordsLeftOutWhileTheDiskIsYieldedAreCountedInOneResumedLine) {
  eng::Log::SetEcho(false);
  TempDir dir;
  const auto path = dir / "telemetry.jsonl";
  game::TelemetryFile file(path.string());
  file.Write(Record(1));
  eng::Log::YieldDisk(true);
  file.Write(Record(2));
  file.Write(Record(3));
  eng::Log::YieldDisk(false);
  file.Write(Record(4));
  file.Write(Record(5));
  const std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 4u);
  const auto resumed = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(resumed["service"], "telemetry");
  EXPECT_EQ(resumed["operation"], "resumed");
  EXPECT_EQ(resumed["left_out"], 2);
  EXPECT_EQ(resumed["frame"], 4);
  EXPECT_EQ(Frames(path), (std::vector<uint64_t>{1, 4, 4, 5}));
}

}  // namespace
