/*
 * Loads small JSON files into the remote settings and checks the typed lookups. Each lookup takes
 * the caller's default and falls back to it when the key is missing, the value has the wrong type
 * or range, or the file couldn't be read. A missing key in a good file is silent, while the other
 * cases log a line that names the file and the key. The fixture gives each test a settings object
 * of its own and one temporary file, removed in TearDown().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "game/services/RemoteSettings.h"

namespace {

using game::RemoteSettings;

class RemoteSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Log::SetEcho(false); }
  void TearDown() override { std::filesystem::remove(path); }

  // The temporary stream closes at the end of its statement, so the text is written out before a
  // load. Each call replaces the file's former contents.
  std::string Write(const std::string& text) {
    std::ofstream(path) << text;
    return path;
  }

  // The process id keeps test processes running at the same time from sharing a file.
  std::string path =
      (std::filesystem::temp_directory_path() / ("remote-" + std::to_string(::getpid()) + ".json"))
          .string();
  RemoteSettings remote;
};

TEST_F(RemoteSettingsTest, LookupsReadTheirTypeAndFallBackToTheCallersDefault) {
  ASSERT_TRUE(remote.LoadFile(Write(R"({"upgrade_popup_duration": 2.5, "max_cost_value": 1e14,
    "level_2_offer_after_spawns": 7, "whole": 3.0, "competition_enabled": true,
    "costs": "0,10,25", "empty": ""})")));
  EXPECT_FLOAT_EQ(remote.GetFloat("upgrade_popup_duration", 0), 2.5f);
  EXPECT_FLOAT_EQ(remote.GetFloat("max_cost_value", 0), 1e14f);
  EXPECT_FLOAT_EQ(remote.GetFloat("level_2_offer_after_spawns", 0), 7.0f);  // an int reads as float
  EXPECT_EQ(remote.GetInt("level_2_offer_after_spawns", 0), 7);
  EXPECT_EQ(remote.GetInt("whole", 0), 3);
  EXPECT_TRUE(remote.GetBool("competition_enabled", false));
  EXPECT_EQ(remote.GetString("costs", std::nullopt), "0,10,25");
  EXPECT_EQ(remote.GetString("empty", std::nullopt), "");  // empty is a value, not absent
  // Missing keys give the default silently.
  eng::LogCapture log;
  EXPECT_EQ(remote.GetFloat("auto_tap_rate", 0.0f), 0.0f);
  EXPECT_EQ(remote.GetInt("missing", 4), 4);
  EXPECT_FALSE(remote.GetBool("is_highscore_line_enabled", false));
  EXPECT_EQ(remote.GetString("missing", std::nullopt), std::nullopt);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RemoteSettingsTest, WrongTypesGiveTheDefaultWithOneLineNamingFileAndKey) {
  // The number 3.5 has a fraction, 3000000000 is above the int limit of 2147483647, and 1e300 is
  // above what a float can hold; a 1 isn't taken for true, nor a quoted 2.5 for a number.
  remote.LoadFile(Write(R"({"f": "2.5", "i": 3.5, "big": 3000000000, "b": 1, "s": 5,
    "huge": 1e300})"));
  eng::LogCapture log;
  EXPECT_EQ(remote.GetFloat("f", 1.0f), 1.0f);
  EXPECT_EQ(remote.GetFloat("f", 1.0f), 1.0f);  // read again: no second line
  EXPECT_EQ(remote.GetInt("i", 2), 2);
  EXPECT_EQ(remote.GetInt("big", 2), 2);
  EXPECT_FALSE(remote.GetBool("b", false));
  EXPECT_EQ(remote.GetString("s", std::nullopt), std::nullopt);
  EXPECT_EQ(remote.GetFloat("huge", 0.0f), 0.0f);
  // Seven lookups give six lines, because the second read of f isn't reported again.
  EXPECT_EQ(log.Lines().size(), 6u);
  EXPECT_EQ(log.Count("\"f\" in '" + path + "'"), 1u);
  for (const char* key : {"\"i\"", "\"big\"", "\"b\"", "\"s\"", "\"huge\""}) {
    EXPECT_EQ(log.Count(key), 1u) << key;
  }
}

TEST_F(RemoteSettingsTest, MalformedOrUnreadableFilesGiveEveryDefault) {
  for (const std::string text : {"{\"a\": 1,", "[1, 2]", "not json"}) {
    SCOPED_TRACE(text);
    eng::LogCapture log;
    EXPECT_FALSE(remote.LoadFile(Write(text)));
    EXPECT_EQ(log.Count(path), 1u);
    EXPECT_EQ(remote.GetInt("a", 9), 9);
    // The same settings object reports the key again in each round, so a new load clears what was
    // already reported.
    EXPECT_EQ(log.Count("\"a\" gives its default: '" + path + "'"), 1u);
  }
  eng::LogCapture log;
  EXPECT_FALSE(remote.LoadFile("/nonexistent/remote-config.json"));
  EXPECT_TRUE(log.Contains("/nonexistent/remote-config.json"));
  EXPECT_FLOAT_EQ(remote.GetFloat("base_value", 0.0f), 0.0f);
}

TEST_F(RemoteSettingsTest, ShippedExampleHoldsEveryKeyWithItsType) {
  ASSERT_TRUE(remote.LoadFile(TAPDRIVE_ASSETS_DIR "/remote-config.example.json"));
  const char* floats[] = {"upgrade_popup_duration",
                          "endlevel_multiplier",
                          "max_cost_value",
                          "base_value",
                          "increment",
                          "expo_ratio",
                          "new_item_cost_acceleration",
                          "income_button_cost_acceleration",
                          "income_increase_slowdown",
                          "first_intersititial_ad_delay",
                          "next_intersititial_ad_delay",
                          "first_request_store_review_delay",
                          "next_request_store_review_delay",
                          "auto_tap_rate",
                          "auto_tap_duration",
                          "income_multiplier",
                          "income_multiplier_duration"};
  eng::LogCapture log;
  // With 0 as the default, a key that is absent or of the wrong type would read as 0 and fail.
  for (const char* key : floats)
    EXPECT_NE(remote.GetFloat(key, 0.0f), 0.0f) << key;
  EXPECT_NE(remote.GetInt("level_2_offer_after_spawns", 0), 0);
  EXPECT_TRUE(remote.GetBool("competition_enabled", false));
  EXPECT_TRUE(remote.GetBool("is_highscore_line_enabled", false));
  EXPECT_TRUE(remote.GetString("costs", std::nullopt).has_value());
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
