#pragma once

#include <cstdint>

namespace eng {

// A set of layers, one bit per layer 0..31; a plain int so components can list it as a field.
using LayerMask = int;

inline constexpr LayerMask kAllLayers = ~0;

constexpr LayerMask LayerBit(int layer) {
  return (layer >= 0 && layer < 32) ? static_cast<LayerMask>(1u << layer) : 0;
}

constexpr bool MaskHasLayer(LayerMask mask, int layer) {
  return (static_cast<uint32_t>(mask) & static_cast<uint32_t>(LayerBit(layer))) != 0;
}

}  // namespace eng
