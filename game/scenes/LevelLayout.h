#pragma once

#include <glm/glm.hpp>

#include "engine/physics/LayerMask.h"

namespace game::layout {

// Layers of a level scene; the interface is on layer 5.
inline constexpr int kUpgraderLayer = 8;
inline constexpr int kDockLayer = 9;
inline constexpr int kSurfaceLayer = 10;
inline constexpr int kCarLayer = 11;
// Taps that land on the board drive nothing and pay nothing.
inline constexpr eng::LayerMask kBoardLayers =
    eng::LayerBit(kUpgraderLayer) | eng::LayerBit(kDockLayer) | eng::LayerBit(kSurfaceLayer);

// The car's rest marker along the track; level files measure from here.
inline constexpr float kRestZ = 10.0f;
// Track units the reach grows per car level step (5 steps a level).
inline constexpr float kReachMultiplier = 2.0f;
// The reach marker's lead over the rest marker, as the car level manager places it.
inline constexpr float kReachLead = 5.0f;
// Four parts at level 4.
inline constexpr int kTopCarLevel = 16;
// How far past the level's start a car of `carLevel` can drive, in level-file units.
constexpr float ReachAt(int carLevel) {
  return kReachMultiplier * 5.0f * static_cast<float>(carLevel - 1) + kReachLead;
}

// The camera trails the car from behind and above, pitched down, so the car stands in the
// upper half of the portrait screen and the board fills the lower half.
inline constexpr float kCameraPitch = 35.0f;
inline const glm::vec3 kCameraOffset{0.0f, 7.0f, -17.3f};
// The board's plane, in the camera's space: this far along its view.
inline constexpr float kBoardDepth = 5.0f;

}  // namespace game::layout
