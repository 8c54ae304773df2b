#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/fx/MeshRenderer.h"

namespace eng {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

// The unit meshes, centred on the origin: a box of side 1; a sphere of diameter 1; a cylinder
// and a cone of diameter 1 and height 1 along y (the cone's tip up); a 1 x 1 plane in x-z
// facing +y; a box of side 1 with edges rounded at a radius of 0.15 (kRoundedBoxRadius); a
// torus around y, 1 across and 0.25 thick (a tyre, a ring, a chain link); a capsule of
// height 1 along y and diameter 0.5; a wedge, the box cut from its top back edge to its
// bottom front edge, so its slope faces up and toward +z (a nose, a windscreen, a blade).
// Triangles wind clockwise seen from outside, the left-handed front face. On the cylinder v
// runs along the height, so a scrolling texture offset moves along a rope.
inline constexpr float kRoundedBoxRadius = 0.15f;

struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  static PrimitiveMesh Build(MeshKind kind);
};

}  // namespace eng
