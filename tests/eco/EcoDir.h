#pragma once

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

namespace eco {

namespace fs = std::filesystem;

// A fresh directory for one test of this process, gone afterwards.
class EcoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tapdrive-eco-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  fs::path dir;
};

// The hash a --state-hash run printed, or "" when it printed none.
inline std::string HashIn(const std::string& output) {
  std::smatch m;
  static const std::regex line("state hash: ([0-9a-f]{16})");
  return std::regex_search(output, m, line) ? m[1].str() : "";
}

}  // namespace eco
