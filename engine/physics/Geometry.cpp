/*
 * Tests spheres and rotated boxes against each other and against rays. Overlap picks the routine
 * for the pair and reports a normal pointing from the first shape to the second, a depth and a
 * contact point, written only on a hit; shapes that just touch count as overlapping. RayAabb gives
 * the interval a ray spends in an axis-aligned box, while RayShape finds the entry point and
 * surface normal of a shape.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr float kParallelEdges = 1e-5f;  // edge cross products shorter than this are no axis
constexpr float kSameCentre = 1e-6f;     // spheres this close push apart straight up
constexpr float kRayAlongFace = 1e-12f;  // a ray this flat to a slab never crosses it

// The farthest point of the shape along dir, which must have unit length for a sphere. For a box
// this is a corner, and an axis square to dir takes its positive side.
glm::vec3 Support(const WorldShape& s, const glm::vec3& dir) {
  if (s.kind == WorldShape::Kind::Sphere) return s.center + dir * s.half.x;
  glm::vec3 p = s.center;
  for (int i = 0; i < 3; ++i) {
    p += s.axes[i] * (glm::dot(s.axes[i], dir) >= 0.0f ? s.half[i] : -s.half[i]);
  }
  return p;
}

// Half the length of the box's shadow on a unit axis. An unrotated box with half sizes (1, 2, 3)
// gives 2 on y.
float ProjectedRadius(const WorldShape& box, const glm::vec3& axis) {
  return std::fabs(glm::dot(box.axes[0], axis)) * box.half.x +
         std::fabs(glm::dot(box.axes[1], axis)) * box.half.y +
         std::fabs(glm::dot(box.axes[2], axis)) * box.half.z;
}

// Separating axis test: the boxes are apart if their shadows leave a gap on any of 15 axes, three
// faces from each and nine edge pairs. Otherwise the axis with the least overlap becomes the
// normal.
bool BoxBox(const WorldShape& a, const WorldShape& b, Penetration& out) {
  const glm::vec3 d = b.center - a.center;
  float best = std::numeric_limits<float>::max();
  glm::vec3 bestAxis{0.0f, 1.0f, 0.0f};
  auto test = [&](glm::vec3 axis, float bias) {
    const float len = glm::length(axis);
    if (len < kParallelEdges) return true;  // parallel edges: the face axes decide
    axis /= len;
    const float dist = glm::dot(d, axis);
    const float overlap = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::fabs(dist);
    if (overlap < 0.0f) return false;
    // Edge axes win only when clearly shallower, so resting boxes push out along faces.
    if (overlap * bias < best) {
      best = overlap * bias;
      bestAxis = dist < 0.0f ? -axis : axis;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i) {
    if (!test(a.axes[i], 1.0f) || !test(b.axes[i], 1.0f)) return false;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (!test(glm::cross(a.axes[i], b.axes[j]), 1.05f)) return false;
    }
  }
  out.normal = bestAxis;
  out.depth = best;
  out.point = 0.5f * (Support(a, bestAxis) + Support(b, -bestAxis));
  return true;
}

bool BoxSphere(const WorldShape& box, const WorldShape& sphere, Penetration& out) {
  const glm::vec3 rel = sphere.center - box.center;
  glm::vec3 local{glm::dot(rel, box.axes[0]), glm::dot(rel, box.axes[1]),
                  glm::dot(rel, box.axes[2])};
  // In the box's own frame, clamping each coordinate gives the box point nearest the sphere's
  // centre.
  const glm::vec3 clamped = glm::clamp(local, -box.half, box.half);
  const float r = sphere.half.x;
  // The centre is inside, so there is no outward direction to it and the nearest face is used.
  // With half sizes 1, centre (0.7, 0, 0) and radius 0.5, the +x gap is 0.3 and the depth 0.8.
  if (clamped == local) {
    int axis = 0;
    float least = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
      const float gap = box.half[i] - std::fabs(local[i]);
      if (gap < least) {
        least = gap;
        axis = i;
      }
    }
    out.normal = box.axes[axis] * (local[axis] >= 0.0f ? 1.0f : -1.0f);
    out.depth = least + r;
  } else {
    const glm::vec3 diff = local - clamped;
    const float dist = glm::length(diff);
    if (dist > r) return false;
    // Multiplying by the axes turns the local direction back into world space.
    out.normal = box.axes * (diff / dist);
    out.depth = r - dist;
  }
  out.point = sphere.center - out.normal * r;
  return true;
}

bool SphereSphere(const WorldShape& a, const WorldShape& b, Penetration& out) {
  const glm::vec3 d = b.center - a.center;
  const float dist = glm::length(d);
  const float overlap = a.half.x + b.half.x - dist;
  if (overlap < 0.0f) return false;
  out.normal = dist > kSameCentre ? d / dist : glm::vec3(0.0f, 1.0f, 0.0f);
  out.depth = overlap;
  // The middle of the shared stretch: two spheres of radius 1 with centres 1.5 apart overlap by
  // 0.5 and meet 0.75 from a's centre.
  out.point = a.center + out.normal * (a.half.x - overlap * 0.5f);
  return true;
}

}  // namespace

Aabb WorldShape::Bounds() const {
  if (kind == Kind::Sphere) return {center - glm::vec3(half.x), center + glm::vec3(half.x)};
  glm::vec3 ext;
  // Sums how far each box axis reaches along world axis i. A cube of half size 1 turned 45 degrees
  // about z reaches about 1.414 in x and y.
  for (int i = 0; i < 3; ++i) {
    ext[i] = std::fabs(axes[0][i]) * half.x + std::fabs(axes[1][i]) * half.y +
             std::fabs(axes[2][i]) * half.z;
  }
  return {center - ext, center + ext};
}

float WorldShape::MinExtent() const {
  if (kind == Kind::Sphere) return half.x;
  return std::min({half.x, half.y, half.z});
}

bool Overlap(const WorldShape& a, const WorldShape& b, Penetration& out) {
  using K = WorldShape::Kind;
  if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b, out);
  if (a.kind == K::Sphere && b.kind == K::Sphere) return SphereSphere(a, b, out);
  if (a.kind == K::Box) return BoxSphere(a, b, out);
  // The routine wants the box first, so its normal points from b to a and is turned round below.
  if (!BoxSphere(b, a, out)) return false;
  out.normal = -out.normal;
  return true;
}

bool RayAabb(const Aabb& box, const glm::vec3& origin, const glm::vec3& invDir, float maxT,
             float& tEnter, float& tExit) {
  tEnter = 0.0f;
  tExit = maxT;
  for (int i = 0; i < 3; ++i) {
    // The ray runs parallel to this slab. Multiplying would give NaN for an origin exactly on a
    // face, so a plain range check decides.
    if (std::isinf(invDir[i])) {
      if (origin[i] < box.min[i] || origin[i] > box.max[i]) return false;
      continue;
    }
    float t0 = (box.min[i] - origin[i]) * invDir[i];
    float t1 = (box.max[i] - origin[i]) * invDir[i];
    // A negative direction meets the max face first.
    if (t0 > t1) std::swap(t0, t1);
    tEnter = std::max(tEnter, t0);
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  return true;
}

// dir must have unit length, since the sphere's quadratic leaves out its squared length. A ray
// that starts inside either kind of shape reports no hit.
bool RayShape(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxT,
              float& t, glm::vec3& normal) {
  if (s.kind == WorldShape::Kind::Sphere) {
    const glm::vec3 m = origin - s.center;
    const float r = s.half.x;
    const float c = glm::dot(m, m) - r * r;
    if (c <= 0.0f) return false;  // starts inside
    const float b = glm::dot(m, dir);
    // Against radius 1 with its centre 5 ahead, b is -5, c is 24 and disc is 1, so t is 4. A
    // positive b means the ray is heading away.
    const float disc = b * b - c;
    if (b > 0.0f || disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    if (t > maxT) return false;
    normal = glm::normalize(origin + dir * t - s.center);
    return true;
  }
  const glm::vec3 rel = origin - s.center;
  // For a rotation the transpose is the inverse, so this takes the ray into the box's frame.
  const glm::mat3 inv = glm::transpose(s.axes);
  const glm::vec3 o = inv * rel;
  const glm::vec3 d = inv * dir;
  // Starts far below zero, unlike in RayAabb, so that an origin inside the box leaves a negative
  // entry, which the check after the loop rejects.
  float tEnter = -std::numeric_limits<float>::max();
  float tExit = std::numeric_limits<float>::max();
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kRayAlongFace) {
      if (o[i] < -s.half[i] || o[i] > s.half[i]) return false;
      continue;
    }
    float t0 = (-s.half[i] - o[i]) / d[i];
    float t1 = (s.half[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tEnter) {
      tEnter = t0;
      enterAxis = i;
    }
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxT) return false;
  t = tEnter;
  // The face entered looks against the ray: moving along +x, it is the -x face.
  normal = s.axes[enterAxis] * (d[enterAxis] > 0.0f ? -1.0f : 1.0f);
  return true;
}

}  // namespace eng
