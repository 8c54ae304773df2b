#include <gtest/gtest.h>

#include <string>

#include "game/scenes/LevelData.h"

namespace game {
namespace {

TEST(LevelDataTest, ShippedLevelsLoad) {
  for (const char* file : {"level1.json", "level2.json"}) {
    std::string error;
    auto level = LoadLevelFile(std::string(TAPDRIVE_ASSETS_DIR) + "/levels/" + file, error);
    ASSERT_TRUE(level) << error;
    EXPECT_GT(level->finish, 0.0f);
  }
}

TEST(LevelDataTest, ABadFileNamesTheFileAndTheField) {
  const std::string base = R"("name": "L", "trackLength": 100, "finish": 80)";
  struct Case {
    std::string json;
    std::string message;
  } cases[] = {
      {"[1, 2]", "lvl: a level file holds one JSON object"},
      {R"({"name": "L", "finish": 80})", "lvl: trackLength is missing"},
      {R"({"name": "L", "trackLength": "long", "finish": 80})",
       "lvl: trackLength must be a number"},
      {R"({"name": "L", "trackLength": 100, "finish": 180})", "finish must not lie beyond"},
      {"{" + base + R"(, "obstacles": [{"id": "a", "type": "rock", "level": 1, "z": 5}]})",
       "lvl: obstacles[0].type must be one of \"digger\", \"chain\", not \"rock\""},
      {"{" + base + R"(, "obstacles": [{"id": "a", "type": "chain", "level": 3, "z": 5}]})",
       "lvl: obstacles[0].level must be from 1 to 2"},
      {"{" + base + R"(, "skyZones": [{"z": 5, "color1": [1, 0], "color2": [0, 0, 0]}]})",
       "lvl: skyZones[0].color1 must be [r, g, b]"},
      {"{" + base + R"(, "fires": {"z": 3}})", "lvl: fires must be a list"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseLevel(nlohmann::json::parse(c.json), "lvl", error)) << c.json;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(LoadLevelFile("/nonexistent/level.json", error));
  EXPECT_NE(error.find("cannot read the level file"), std::string::npos);
}

}  // namespace
}  // namespace game
