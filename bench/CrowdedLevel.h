#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace bench {

// Writes dir/levels/level01.json: the first level with `count` walls and gates, every field in
// range, packed along the track. For the load benchmark and its test.
inline void WriteCrowdedLevel(const std::filesystem::path& dir, int count) {
  nlohmann::json obstacles = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    obstacles.push_back({{"id", "crowded" + std::to_string(i)},
                         {"type", i % 2 ? "chain" : "digger"},
                         {"level", 1 + (i / 2) % 2},
                         {"z", 5.0f + static_cast<float>(i % 140)}});
  }
  const nlohmann::json level = {
      {"name", "Crowded"}, {"trackLength", 160}, {"finish", 150}, {"obstacles", obstacles}};
  std::filesystem::create_directories(dir / "levels");
  std::ofstream(dir / "levels" / "level01.json") << level.dump();
}

}  // namespace bench
