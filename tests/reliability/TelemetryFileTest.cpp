#include <gtest/gtest.h>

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

}  // namespace
