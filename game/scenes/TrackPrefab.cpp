/*
 * Lines a level's road with kerb blocks, edge lines, scenery, lamps and fences, all under one
 * Trackside node. Everything is sized from the level's track length, and rows start before z = 0
 * and run past the end so the road's ends are not bare. Scenery is chosen by hashing a running
 * slot number, so a longer level begins with the same scenery as a shorter one.
 */
#include "game/scenes/TrackPrefab.h"

#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelLayout.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Shapes.h"

namespace game {
namespace {

using eng::MeshKind;
using prefab::Node;
using prefab::Pose;
using prefab::Shape;

const glm::vec4 kTrunk{0.45f, 0.30f, 0.18f, 1.0f};
const glm::vec4 kLeaves{0.20f, 0.55f, 0.22f, 1.0f};
const glm::vec4 kLeavesDark{0.13f, 0.42f, 0.20f, 1.0f};
const glm::vec4 kRock{0.55f, 0.55f, 0.58f, 1.0f};
const glm::vec4 kFence{0.92f, 0.92f, 0.88f, 1.0f};

// A fixed hash of a slot: the same scenery on every run, and no draw taken from the game's
// random streams.
float Hash(int i, int salt) {
  // Unsigned arithmetic wraps on overflow, which the mixing relies on. The low 16 bits divided by
  // 65535 give a value from 0 to 1, both included. Different salts draw separate values for the
  // same slot.
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

void Tree(eng::World& w, eng::SceneObject& parent, glm::vec3 at, float size, bool pine) {
  // The turn is derived from the size, which saves another hash: size 0.8 gives 288 degrees and
  // size 1.4 gives 504, a full turn and 144 more.
  eng::SceneObject& tree =
      Node(w, parent, "Tree", {at, {0.0f, 360.0f * size, 0.0f}, glm::vec3(size)});
  Shape(w, tree, "Trunk", MeshKind::Cylinder, kTrunk, {{0.0f, 0.6f, 0.0f}, {}, {0.3f, 1.2f, 0.3f}});
  if (pine) {
    for (int i = 0; i < 2; ++i) {
      // k is 0 for the lower, darker cone and 1.3 for the upper one, which puts them at heights
      // 1.4 and 2.31 with widths 1.8 and 1.215.
      const float k = 1.3f * static_cast<float>(i);
      Shape(
          w, tree, "Crown", MeshKind::Cone, i % 2 ? kLeaves : kLeavesDark,
          {{0.0f, 1.4f + 0.7f * k, 0.0f}, {}, glm::vec3(1.8f - 0.45f * k, 1.2f, 1.8f - 0.45f * k)});
    }
  } else {
    Shape(w, tree, "Crown", MeshKind::Sphere, kLeaves, {{0.0f, 2.0f, 0.0f}, {}, glm::vec3(1.9f)});
  }
  prefab::Blob(w, tree, "Shadow", palette::kShadow, {{0.3f, 0.03f, 0.2f}, {}, {2.6f, 1.0f, 2.6f}});
}

void Lamp(eng::World& w, eng::SceneObject& parent, glm::vec3 at, float side) {
  eng::SceneObject& lamp = Node(w, parent, "Lamp", {at});
  Shape(w, lamp, "Pole", MeshKind::Cylinder, palette::kTrim,
        {{0.0f, 1.6f, 0.0f}, {}, {0.12f, 3.2f, 0.12f}});
  // side is -1 on the left of the road and 1 on the right. Negating it turns the arm and the light
  // towards the road.
  Shape(w, lamp, "Arm", MeshKind::Box, palette::kTrim,
        {{-0.35f * side, 3.15f, 0.0f}, {}, {0.8f, 0.08f, 0.1f}});
  Shape(w, lamp, "Light", MeshKind::Capsule, palette::kHeadlight,
        {{-0.7f * side, 3.05f, 0.0f}, {0.0f, 0.0f, 90.0f}, {0.3f, 0.5f, 0.3f}});
}

}  // namespace

void BuildTrackside(eng::World& world, eng::SceneObject& track, const LevelData& level) {
  // Track lengths count from the rest marker, so its z is added to get the end in the track's own
  // coordinates.
  const float length = level.trackLength + layout::kRestZ;
  eng::SceneObject& side = Node(world, track, "Trackside");
  // Red blocks of two metres, two apart, on the white kerbs.
  for (float x : {-3.0f, 3.0f}) {
    for (float z = -20.0f; z < length + 10.0f; z += 4.0f) {
      Shape(world, side, "KerbBlock", MeshKind::Box, palette::kKerbRed,
            {{x, 0.005f, z}, {}, {0.52f, 0.26f, 2.0f}});
    }
    // The line lies at 2.46 from the middle, just inside the kerb blocks. Centred on half the
    // length and 20 longer, it runs from -10 to length + 10.
    Shape(world, side, "EdgeLine", MeshKind::Box, palette::kStripe,
          {{x * 0.82f, 0.01f, 0.5f * length}, {}, {0.1f, 0.02f, length + 20.0f}});
  }
  // Scenery in slots along both sides, kinds and sizes from the slot's hash.
  int slot = 0;
  for (float z = -16.0f; z < length + 40.0f; z += 6.5f) {
    for (float s : {-1.0f, 1.0f}) {
      // Counted even when the slot stays empty, so each side of each step has its own number.
      ++slot;
      // One value picks the kind: below 0.25 a pine, below 0.55 a round tree, below 0.75 a bush,
      // below 0.9 a rock, and above that nothing. near is 0 at 5.2 from the middle and 1 at 14.2.
      // The shift along z is at most 3 of the 6.5 step, so slots keep their order.
      const float r = Hash(slot, 1), near = Hash(slot, 2), size = 0.8f + 0.6f * Hash(slot, 3);
      const glm::vec3 at{s * (5.2f + 9.0f * near), 0.0f, z + 3.0f * Hash(slot, 4)};
      if (r < 0.55f) {
        Tree(world, side, at, size, r < 0.25f);
      } else if (r < 0.75f) {
        Shape(world, side, "Bush", MeshKind::Sphere, kLeaves,
              {at + glm::vec3(0.0f, 0.3f, 0.0f),
               {},
               glm::vec3(1.4f * size, 0.9f * size, 1.2f * size)});
      } else if (r < 0.9f) {
        Shape(world, side, "Rock", MeshKind::RoundedBox, kRock,
              {at + glm::vec3(0.0f, 0.25f * size, 0.0f),
               {15.0f, 40.0f * r, 10.0f},
               glm::vec3(1.1f * size, 0.6f * size, 0.9f * size)});
      }
    }
  }
  // Lamps on the kerbs' outside, and a low fence along the right.
  for (float z = 0.0f; z < length; z += 16.0f) {
    Lamp(world, side, {-3.9f, 0.0f, z}, -1.0f);
    Lamp(world, side, {3.9f, 0.0f, z + 8.0f}, 1.0f);
  }
  // Both sides get rails and pickets. The rails cover the same stretch as the pickets, and a
  // picket 0.9 high centred at 0.45 stands on the ground.
  for (float x : {-4.5f, 4.5f}) {
    for (float y : {0.35f, 0.7f}) {
      Shape(world, side, "Rail", MeshKind::Box, kFence,
            {{x, y, 0.5f * length}, {}, {0.08f, 0.08f, length + 20.0f}});
    }
    for (float z = -10.0f; z < length + 10.0f; z += 6.0f) {
      Shape(world, side, "Picket", MeshKind::Box, kFence,
            {{x, 0.45f, z}, {}, {0.12f, 0.9f, 0.12f}});
    }
  }
}

}  // namespace game
