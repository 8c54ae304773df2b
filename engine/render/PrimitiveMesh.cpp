#include "engine/render/PrimitiveMesh.h"

#include <cmath>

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
};

void BuildBox(Builder& b) {
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // Two axes spanning the face, with u x v = n in right-handed terms.
    const glm::vec3 u =
        std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::cross(glm::vec3(0, 1, 0), n);
    const glm::vec3 v = glm::cross(n, u);
    const glm::vec3 c = n * 0.5f;
    const uint32_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
    const uint32_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
    const uint32_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
    const uint32_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
  }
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

}  // namespace

PrimitiveMesh PrimitiveMesh::Build(MeshKind kind) {
  PrimitiveMesh m;
  Builder b{m};
  switch (kind) {
    case MeshKind::Box:
      BuildBox(b);
      break;
    case MeshKind::Sphere:
      BuildSphere(b);
      break;
    case MeshKind::Cylinder:
      BuildRound(b, 0.5f);
      break;
    case MeshKind::Cone:
      BuildRound(b, 0.0f);
      break;
    case MeshKind::Plane:
      BuildPlane(b);
      break;
  }
  return m;
}

}  // namespace eng
