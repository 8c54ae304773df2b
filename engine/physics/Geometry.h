#pragma once

#include <glm/glm.hpp>

namespace eng {

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
           min.z <= o.max.z && max.z >= o.min.z;
  }
  Aabb Union(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
  Aabb Expanded(float by) const { return {min - glm::vec3(by), max + glm::vec3(by)}; }
};

// A collider's volume in world space: an oriented box (half extents along the columns of
// `axes`) or a sphere (radius in half.x).
struct WorldShape {
  enum class Kind { Box, Sphere };
  Kind kind = Kind::Box;
  glm::vec3 center{0.0f};
  glm::mat3 axes{1.0f};
  glm::vec3 half{0.0f};

  Aabb Bounds() const;
  // The smallest half extent: how far the shape may move per sub-step without passing through.
  float MinExtent() const;
  bool operator==(const WorldShape&) const = default;
};

struct Penetration {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from a toward b
  float depth = 0.0f;
  glm::vec3 point{0.0f};
};

// True when the shapes overlap (touching counts); fills the separating direction and depth.
bool Overlap(const WorldShape& a, const WorldShape& b, Penetration& out);

// Nearest entry of the ray into the shape at t in [0, maxT]; a ray starting inside misses.
bool RayShape(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxT,
              float& t, glm::vec3& normal);

// Slab test of a ray against a box; returns the entry and exit parameters.
bool RayAabb(const Aabb& box, const glm::vec3& origin, const glm::vec3& invDir, float maxT,
             float& tEnter, float& tExit);

}  // namespace eng
