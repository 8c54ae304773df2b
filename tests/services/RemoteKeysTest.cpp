/*
 * Compares the key table the game reads with a table in the docs and an example JSON file, so that
 * a key or type changed in one place alone fails the test. The document is parsed row by row with
 * a regular expression, the example as JSON.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/services/RemoteKeys.h"

namespace game {
namespace {

const char* DocType(RemoteType t) {
  switch (t) {
    case RemoteType::Float:
      return "float";
    case RemoteType::Int:
      return "int";
    case RemoteType::Bool:
      return "bool";
    case RemoteType::Text:
      return "text";
  }
  return "";
}

// A Float accepts a whole number such as 3, while an Int refuses 3.0 because the parser stores it
// as a floating-point value.
bool JsonHolds(const nlohmann::json& v, RemoteType t) {
  switch (t) {
    case RemoteType::Float:
      return v.is_number();
    case RemoteType::Int:
      return v.is_number_integer();
    case RemoteType::Bool:
      return v.is_boolean();
    case RemoteType::Text:
      return v.is_string();
  }
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The docs table and the shipped example name exactly the keys the game reads, with their types.
TEST(RemoteKeysTest, DocsAndShippedExampleMatchTheKeyTable) {
  std::map<std::string, std::string> documented;
  const std::string doc =
      ReadFile(std::string(TAPDRIVE_ASSETS_DIR) + "/../docs/remote-settings.md");
  const std::regex row(R"(^\| `([a-z0-9_]+)` \| ([a-z]+) \|)");
  std::istringstream lines(doc);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, row)) documented[m[1]] = m[2];
  }
  const auto example = nlohmann::json::parse(
      ReadFile(std::string(TAPDRIVE_ASSETS_DIR) + "/remote-config.example.json"));

  // The sizes are compared before the loop because documented[e.key] inserts an entry for a key it
  // lacks. Equal sizes and a match for each key rule out extra keys.
  EXPECT_EQ(documented.size(), remote::kAll.size());
  EXPECT_EQ(example.size(), remote::kAll.size());
  for (const remote::Entry& e : remote::kAll) {
    EXPECT_EQ(documented[e.key], DocType(e.type)) << e.key;
    ASSERT_TRUE(example.contains(e.key)) << e.key;
    EXPECT_TRUE(JsonHolds(example[e.key], e.type)) << e.key;
  }
}

}  // namespace
}  // namespace game
