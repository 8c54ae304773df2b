#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// What a level file says: the track, the finish and the lists of things placed along it.
// Positions along the track are z in world units from the car's rest marker; docs/levels.md
// describes every field.
struct LevelData {
  struct Obstacle {
    std::string id;
    std::string type;  // "digger" or "chain"
    int level = 1;
    float z = 0.0f;
  };
  struct QuestionMark {
    std::string id;
    std::string part;  // "wheel", "nitro", "engine" or "roller"
    float z = 0.0f;
  };
  struct Spot {
    float z = 0.0f;
    float x = 0.0f;
  };
  struct SkyZone {
    float z = 0.0f;
    std::vector<float> color1;  // r, g, b in 0..1
    std::vector<float> color2;
    bool blur = false;  // the camera's depth of field while the car is in this zone
  };

  std::string name;
  float trackLength = 120.0f;
  float finish = 100.0f;
  std::vector<Obstacle> obstacles;
  std::vector<QuestionMark> questionMarks;
  std::vector<Spot> fires;
  std::vector<Spot> dust;
  std::vector<Spot> bombZones;
  std::vector<SkyZone> skyZones;
};

// Things on the track must stand more than this far ahead of the start, or they count as
// already passed and hide at the first frame.
inline constexpr float kMinPlacementZ = 4.0f;

// The most things one level file may place, all its lists together: a hundred times the busiest
// shipped level, and what a level scene still builds in well under a second.
inline constexpr size_t kMaxLevelObjects = 2000;
// A file larger than this is refused before it is read: a level of kMaxLevelObjects, even
// generously indented, is far smaller.
inline constexpr std::uintmax_t kMaxLevelFileBytes = 4u << 20;

// Reads a level file. On a problem (no file, a directory, not JSON, a wrong field), returns
// nothing and sets `error` to one clear message naming the file and the field; never throws.
std::optional<LevelData> LoadLevelFile(const std::string& path, std::string& error);
std::optional<LevelData> ParseLevel(const nlohmann::json& j, const std::string& source,
                                    std::string& error);

}  // namespace game
