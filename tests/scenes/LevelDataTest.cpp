/*
 * Checks level files from the JSON text to the built scene. The shipped files must load, faulty
 * JSON must be refused with a message that names the place, and a scene whose file is refused must
 * still be built from default data. ParseLevel is given JSON directly where only the content
 * matters; LoadLevelFile and BuildLevelScene get real files in a temporary directory. The scene
 * tests point the game at that directory through an environment variable, which they unset again
 * at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelLayout.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Scenes.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(LevelDataTest, ShippedLevelsLoadWithIdsUniqueAcrossLevelsAndSkyZonesEach) {
  // One set for all levels and for both obstacles and question marks, so an id shared between the
  // two kinds is caught as well.
  std::set<std::string> ids;
  for (int number = 1; number <= kLevelCount; ++number) {
    std::string error;
    auto level =
        LoadLevelFile(std::string(TAPDRIVE_ASSETS_DIR) + "/" + LevelFileName(number), error);
    // Stops the test here, because the lines below dereference the level.
    ASSERT_TRUE(level) << error;
    EXPECT_GT(level->finish, 0.0f);
    EXPECT_GE(level->skyZones.size(), 2u) << "level " << number << ": the sky changes on the way";
    // Ids name saved keys: one id in two levels would share a passed flag.
    for (const auto& o : level->obstacles)
      EXPECT_TRUE(ids.insert(o.id).second) << o.id;
    for (const auto& q : level->questionMarks)
      EXPECT_TRUE(ids.insert(q.id).second) << q.id;
  }
  // The number is padded to two digits.
  EXPECT_EQ(LevelFileName(1), "levels/level01.json");
  EXPECT_EQ(LevelFileName(10), "levels/level10.json");
}

TEST(LevelDataTest, ABadFileNamesTheFileAndTheField) {
  // Valid fields without the braces, so a case can append its own faulty field and close the
  // object. Nothing else in such a case is wrong, which ties the message to that field.
  const std::string base = R"("name": "L", "trackLength": 100, "finish": 80)";
  // A finish of 180 meets a different limit depending on the track: on a track of 100 it lies
  // beyond the end, on a track of 300 it fits but exceeds the reach of 155. The upper bound of 80
  // in the obstacle message is the finish given in the base text.
  struct Case {
    std::string json;
    std::string message;
  } cases[] = {
      {"[1, 2]", "lvl: a level file holds one JSON object"},
      {R"({"name": "L", "finish": 80})", "lvl: trackLength is missing"},
      {R"({"name": "L", "trackLength": "long", "finish": 80})",
       "lvl: trackLength must be a number"},
      {R"({"name": "L", "trackLength": 100, "finish": 180})", "finish must not lie beyond"},
      {R"({"name": "L", "trackLength": 300, "finish": 180})",
       "lvl: finish must be at most 155, the reach of a car with every part at level 4"},
      {"{" + base + R"(, "finsh": 80})", "lvl: finsh is not a known field (known: \"name\""},
      {"{" + base + R"(, "obstacles": [{"id": "a", "type": "rock", "level": 1, "z": 5}]})",
       "lvl: obstacles[0].type must be one of \"digger\", \"chain\", not \"rock\""},
      {"{" + base + R"(, "obstacles": [{"id": "a", "type": "chain", "level": 3, "z": 5}]})",
       "lvl: obstacles[0].level must be from 1 to 2"},
      {"{" + base + R"(, "obstacles": [{"id": "a", "type": "chain", "level": 1, "z": 2}]})",
       "lvl: obstacles[0].z must be from 4 to 80, not 2"},
      {"{" + base + R"(, "obstacles": [{"id": "a", "type": "chain", "lvl": 1, "z": 9}]})",
       "lvl: obstacles[0].level is missing"},
      {"{" + base + R"(, "questionMarks": [{"id": "q", "part": "wheel", "z": 9, "x": 1}]})",
       "lvl: questionMarks[0].x is not a known field (known: \"id\", \"part\", \"z\")"},
      {"{" + base +
           R"(, "obstacles": [{"id": "a", "type": "chain", "level": 1, "z": 9}],
                "questionMarks": [{"id": "a", "part": "wheel", "z": 20}]})",
       "lvl: questionMarks[0].id \"a\" is already used by obstacles[0]"},
      {"{" + base + R"(, "skyZones": [{"z": 5, "color1": [1, 0], "color2": [0, 0, 0]}]})",
       "lvl: skyZones[0].color1 must be [r, g, b]"},
      {"{" + base +
           R"(, "skyZones": [{"z": 30, "color1": [1, 0, 0], "color2": [0, 0, 0]},
                             {"z": 20, "color1": [1, 0, 0], "color2": [0, 0, 0]}]})",
       "lvl: skyZones[1].z must be greater than skyZones[0].z"},
      {"{" + base + R"(, "fires": {"z": 3}})", "lvl: fires must be a list"},
      {"{" + base + R"(, "dust": [{"z": 3, "x": 30}]})", "lvl: dust[0].x must be from -20 to 20"},
  };
  for (const Case& c : cases) {
    std::string error;
    // "lvl" stands where a file name would and comes back as the prefix of the messages.
    EXPECT_FALSE(ParseLevel(nlohmann::json::parse(c.json), "lvl", error)) << c.json;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(LevelDataTest, AFileThatCannotBeReadIsAMessageNotAnException) {
  // The process id keeps test runs that happen at the same time out of each other's directory.
  const fs::path dir =
      fs::temp_directory_path() / ("tapdrive-level-files-" + std::to_string(getpid()));
  fs::remove_all(dir);
  // Makes the temporary directory and, inside it, a directory whose name looks like a level file.
  fs::create_directories(dir / "a-directory.json");
  // The text ends right after a key, so it cannot be parsed.
  std::ofstream(dir / "broken.json") << "{\"name\": ";
  struct Case {
    fs::path path;
    std::string message;
  } cases[] = {
      {dir / "missing.json", "missing.json: cannot read the level file"},
      {dir / "a-directory.json", "a-directory.json: is a directory, not a level file"},
      {dir / "broken.json", "broken.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The inner check makes sure that nothing was loaded, the outer one turns an exception into an
    // ordinary failure.
    EXPECT_NO_THROW(EXPECT_FALSE(LoadLevelFile(c.path.string(), error)));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  fs::remove_all(dir);
}

// Spots split between two lists: the cap counts every list together.
nlohmann::json LevelWithSpots(size_t fires, size_t dust) {
  // The finish stays under the limit of 155 and the spots lie before it, so their number is the
  // only thing that can be refused.
  nlohmann::json j = {{"name", "Crowded"}, {"trackLength", 160}, {"finish", 150}};
  j["fires"] = nlohmann::json::array();
  j["dust"] = nlohmann::json::array();
  for (size_t i = 0; i < fires; ++i)
    j["fires"].push_back({{"z", 10}});
  for (size_t i = 0; i < dust; ++i)
    j["dust"].push_back({{"z", 20}});
  return j;
}

TEST(LevelDataTest, ALevelPastTheObjectCapIsRefusedAndPlaysTheDefaultTrack) {
  std::string error;
  // 1500 fires and 500 dust spots make exactly 2000 and pass. One more spot makes 2001 and fails,
  // although neither list alone comes near the cap.
  EXPECT_TRUE(ParseLevel(LevelWithSpots(1500, kMaxLevelObjects - 1500), "lvl", error)) << error;
  EXPECT_FALSE(ParseLevel(LevelWithSpots(1500, kMaxLevelObjects - 1499), "lvl", error));
  EXPECT_EQ(error, "lvl: the level places 2001 things; at most 2000 are allowed");

  const fs::path dir =
      fs::temp_directory_path() / ("tapdrive-level-cap-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "levels");
  std::ofstream(dir / "levels" / "level01.json") << LevelWithSpots(kMaxLevelObjects + 1, 0);
  {
    // The block closes the stream, so the file is fully written before it is loaded. Spaces before
    // the closing brace keep the JSON valid and leave its size as the only fault.
    std::ofstream huge(dir / "levels" / "level02.json");
    huge << R"({"name": "L", "trackLength": 100, "finish": 80)"
         << std::string(kMaxLevelFileBytes, ' ') << "}";
  }
  EXPECT_FALSE(LoadLevelFile((dir / "levels" / "level02.json").string(), error));
  // Only the first digits are compared, because the exact size also depends on the length of the
  // text around the padding.
  EXPECT_NE(error.find("level02.json: the level file is 419"), std::string::npos) << error;
  EXPECT_NE(error.find(" bytes; at most 4194304 are read"), std::string::npos) << error;

  // BuildLevelScene finds its level files through this variable; the last argument replaces a
  // value that is already set.
  setenv("TAPDRIVE_ASSETS_DIR", dir.c_str(), 1);
  eng::Log::SetEcho(false);
  for (int number : {1, 2}) {
    // A capture of its own for each level, so that the count of one line is per level.
    eng::LogCapture log;
    eng::MemoryStore store;
    eng::World world{store};
    EXPECT_NO_THROW(BuildLevelScene(world, number));
    EXPECT_EQ(log.Count("using the default track"), 1u) << number;
    // Level 1's file is full of fires, so finding none shows that the refused file was not built
    // in part.
    EXPECT_EQ(world.FindPath("Track/Fires/Fire"), nullptr) << number;
  }
  unsetenv("TAPDRIVE_ASSETS_DIR");
  fs::remove_all(dir);
}

// A level whose file does not load still builds: the default track, and one log line that
// names the file.
TEST(LevelDataTest, ALevelFileThatFailsGivesTheDefaultTrackAndOneLogLine) {
  const fs::path dir =
      fs::temp_directory_path() / ("tapdrive-level-assets-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "levels" / "level01.json");
  // Has no finish, so this file is valid JSON that fails as a level.
  std::ofstream(dir / "levels" / "level02.json") << R"({"name": "L", "trackLength": 9})";
  setenv("TAPDRIVE_ASSETS_DIR", dir.c_str(), 1);
  eng::Log::SetEcho(false);
  // Three ways to fail: level 1 is a directory, level 2 lacks a field and level 3 does not exist.
  for (int number : {1, 2, 3}) {
    eng::LogCapture log;
    eng::MemoryStore store;
    eng::World world{store};
    EXPECT_NO_THROW(BuildLevelScene(world, number));
    EXPECT_EQ(log.Count("using the default track"), 1u) << number;
    EXPECT_EQ(log.Count(LevelFileName(number)), 1u) << number;
    const eng::SceneObject* finish = world.FindPath("Track/Finish");
    ASSERT_NE(finish, nullptr);
    // The finish line stands at the default level's distance, counted from the car's rest position
    // rather than from zero.
    EXPECT_FLOAT_EQ(finish->transform().localPosition().z, layout::kRestZ + LevelData{}.finish);
  }
  // The variable belongs to the whole process, so leaving it set would send later tests to a
  // directory that is about to be removed.
  unsetenv("TAPDRIVE_ASSETS_DIR");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace game
