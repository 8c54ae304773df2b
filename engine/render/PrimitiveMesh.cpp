#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;

struct Builder {
  PrimitiveMesh& m;

  uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
  }
  // (b - a) x (c - a) points outward; through the left-handed view that is clockwise on
  // screen, the renderer's front face.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // For curved grids: wound so the face points along its vertices' normals.
  void Facing(uint32_t a, uint32_t b, uint32_t c) {
    const MeshVertex &va = m.vertices[a], &vb = m.vertices[b], &vc = m.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    Triangle(a, b, c);
  }
  void FacingQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Facing(a, b, c);
    Facing(a, c, d);
  }
  // A grid of (columns + 1) x (rows + 1) vertices from `at`, two triangles a cell.
  template <typename At>
  void Grid(int columns, int rows, At at) {
    const auto first = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= rows; ++j) {
      for (int i = 0; i <= columns; ++i) {
        const MeshVertex v = at(i, j);
        Vertex(v.position, v.normal, v.uv);
      }
    }
    const auto row = static_cast<uint32_t>(columns + 1);
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < columns; ++i) {
        const uint32_t a = first + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
        FacingQuad(a, a + 1, a + row + 1, a + row);
      }
    }
  }
};

// Calls face(n, u, v) for each face of the unit box: its normal and two axes spanning it,
// with u x v = n in right-handed terms.
template <typename Face>
void BoxFaces(Face face) {
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    const glm::vec3 u =
        std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::cross(glm::vec3(0, 1, 0), n);
    face(n, u, glm::cross(n, u));
  }
}

void BuildBox(Builder& b) {
  BoxFaces([&](glm::vec3 n, glm::vec3 u, glm::vec3 v) {
    const glm::vec3 c = n * 0.5f;
    const uint32_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
    const uint32_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
    const uint32_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
    const uint32_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
  });
}

void BuildSphere(Builder& b) {
  const int rings = kSegments / 2;
  const uint32_t first = static_cast<uint32_t>(b.m.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= kSegments; ++s) {
      const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(kSegments);
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                        std::sin(theta) * std::sin(phi));
      b.Vertex(n * 0.5f, n,
               {static_cast<float>(s) / kSegments, 1.0f - static_cast<float>(r) / rings});
    }
  }
  const uint32_t row = kSegments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const uint32_t a = first + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
      // At the poles one edge of the quad has shrunk to a point: one triangle is enough.
      if (r > 0) b.Triangle(a, a + 1, a + row + 1);
      if (r < rings - 1) b.Triangle(a, a + row + 1, a + row);
    }
  }
}

// Side of a cylinder (tip radius equal) or cone (tip radius 0), then its caps.
void BuildRound(Builder& b, float topRadius) {
  const float bottom = 0.5f;
  const float slope = (bottom - topRadius);  // over a height of 1
  const uint32_t first = static_cast<uint32_t>(b.m.vertices.size());
  for (int s = 0; s <= kSegments; ++s) {
    const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(kSegments);
    const glm::vec3 dir(std::cos(phi), 0.0f, std::sin(phi));
    const glm::vec3 n = glm::normalize(dir + glm::vec3(0, slope, 0));
    const float u = static_cast<float>(s) / kSegments;
    b.Vertex(dir * bottom + glm::vec3(0, -0.5f, 0), n, {u, 0});
    b.Vertex(dir * topRadius + glm::vec3(0, 0.5f, 0), n, {u, 1});
  }
  for (int s = 0; s < kSegments; ++s) {
    const uint32_t a = first + static_cast<uint32_t>(s) * 2;
    b.Quad(a, a + 1, a + 3, a + 2);
  }
  auto cap = [&](float y, float radius, float ny) {
    if (radius <= 0.0f) return;
    const uint32_t centre = b.Vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    const uint32_t ring = static_cast<uint32_t>(b.m.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
      const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(kSegments);
      const glm::vec2 c(std::cos(phi), std::sin(phi));
      b.Vertex({c.x * radius, y, c.y * radius}, {0, ny, 0}, c * 0.5f + 0.5f);
    }
    for (int s = 0; s < kSegments; ++s) {
      const uint32_t i = ring + static_cast<uint32_t>(s);
      if (ny > 0) {
        b.Triangle(centre, i + 1, i);
      } else {
        b.Triangle(centre, i, i + 1);
      }
    }
  };
  cap(0.5f, topRadius, 1.0f);
  cap(-0.5f, bottom, -1.0f);
}

void BuildPlane(Builder& b) {
  const glm::vec3 n(0, 1, 0);
  const uint32_t i0 = b.Vertex({-0.5f, 0, -0.5f}, n, {0, 0});
  const uint32_t i1 = b.Vertex({0.5f, 0, -0.5f}, n, {1, 0});
  const uint32_t i2 = b.Vertex({0.5f, 0, 0.5f}, n, {1, 1});
  const uint32_t i3 = b.Vertex({-0.5f, 0, 0.5f}, n, {0, 1});
  b.Quad(i0, i3, i2, i1);
}

// Each face of the unit box as a grid, its points pulled onto the rounded surface: the flat
// middle stays, the band within the radius of an edge curls onto a quarter circle.
void BuildRoundedBox(Builder& b) {
  constexpr float r = kRoundedBoxRadius;
  constexpr int band = 2;
  float coords[2 * band + 2];
  for (int i = 0; i <= band; ++i) {
    coords[i] = -0.5f + r * static_cast<float>(i) / band;
    coords[2 * band + 1 - i] = -coords[i];
  }
  BoxFaces([&](glm::vec3 n, glm::vec3 u, glm::vec3 v) {
    b.Grid(2 * band + 1, 2 * band + 1, [&](int i, int j) {
      const glm::vec3 q = n * 0.5f + u * coords[i] + v * coords[j];
      const glm::vec3 inner = glm::clamp(q, glm::vec3(-0.5f + r), glm::vec3(0.5f - r));
      const glm::vec3 out = glm::normalize(q - inner);
      return MeshVertex{inner + out * r, out, {coords[i] + 0.5f, coords[j] + 0.5f}};
    });
  });
}

void BuildTorus(Builder& b) {
  constexpr float tube = 0.125f, ring = 0.5f - tube;
  constexpr int around = 12;
  b.Grid(kSegments, around, [&](int i, int j) {
    const float phi = 2.0f * kPi * static_cast<float>(i) / kSegments;
    const float theta = 2.0f * kPi * static_cast<float>(j) / around;
    const glm::vec3 dir(std::cos(phi), 0.0f, std::sin(phi));
    const glm::vec3 n = dir * std::cos(theta) + glm::vec3(0, std::sin(theta), 0);
    return MeshVertex{dir * ring + n * tube,
                      n,
                      {static_cast<float>(i) / kSegments, static_cast<float>(j) / around}};
  });
}

// Two half spheres of radius 0.25 joined by a tube: rows run from the bottom pole to the top.
void BuildCapsule(Builder& b) {
  constexpr float radius = 0.25f, half = 0.5f - radius;
  constexpr int cap = 6;
  b.Grid(kSegments, 2 * cap + 1, [&](int i, int j) {
    const float phi = 2.0f * kPi * static_cast<float>(i) / kSegments;
    // Rows 0..cap are the lower cap, cap+1..2cap+1 the upper one; the tube lies between.
    const bool upper = j > cap;
    const float theta = kPi * 0.5f * static_cast<float>(upper ? j - cap - 1 : j) / cap;
    const float elevation = upper ? theta : theta - kPi * 0.5f;
    const glm::vec3 n(std::cos(elevation) * std::cos(phi), std::sin(elevation),
                      std::cos(elevation) * std::sin(phi));
    const glm::vec3 p = n * radius + glm::vec3(0, upper ? half : -half, 0);
    return MeshVertex{p, n, {static_cast<float>(i) / kSegments, p.y + 0.5f}};
  });
}

void BuildWedge(Builder& b) {
  const glm::vec3 p[6] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f},
                          {-0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}};
  auto face = [&](glm::vec3 n, std::initializer_list<int> corners) {
    uint32_t ids[4];
    size_t k = 0;
    for (int c : corners)
      ids[k++] = b.Vertex(p[c], n, {p[c].x + 0.5f, p[c].y + p[c].z + 0.5f});
    if (k == 3) {
      b.Facing(ids[0], ids[1], ids[2]);
    } else {
      b.FacingQuad(ids[0], ids[1], ids[2], ids[3]);
    }
  };
  face({0, -1, 0}, {0, 1, 2, 3});
  face({0, 0, -1}, {0, 1, 5, 4});
  face(glm::normalize(glm::vec3(0, 1, 1)), {3, 2, 5, 4});
  face({-1, 0, 0}, {0, 3, 4});
  face({1, 0, 0}, {1, 2, 5});
}

}  // namespace

PrimitiveMesh PrimitiveMesh::Build(MeshKind kind) {
  // In the order of MeshKind.
  static void (*const builders[])(Builder&) = {BuildBox,
                                               BuildSphere,
                                               [](Builder& b) { BuildRound(b, 0.5f); },
                                               [](Builder& b) { BuildRound(b, 0.0f); },
                                               BuildPlane,
                                               BuildRoundedBox,
                                               BuildTorus,
                                               BuildCapsule,
                                               BuildWedge};
  static_assert(std::size(builders) == kMeshKindCount);
  PrimitiveMesh m;
  Builder b{m};
  const int k = static_cast<int>(kind);
  if (k >= 0 && k < kMeshKindCount) builders[k](b);
  return m;
}

}  // namespace eng
