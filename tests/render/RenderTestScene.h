#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Interface.h"

namespace rendertest {

// An offscreen 540 x 960 window with a renderer and a world that holds the input,
// interface, sky settings and renderer systems. `error` is set when no GL context can be
// made on this machine.
struct OffscreenWorld {
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  OffscreenWorld();
  bool ok() const { return renderer != nullptr; }

  // Runs frames of 1/60 s and reads the last one back.
  void Frames(int n);
  // The pixel at x from the left, y from the bottom, as 0..255 RGB.
  glm::ivec3 At(int x, int y) const;
  // Mean of the per-channel variances over the whole frame.
  double Variance() const;

  std::string error;
  std::unique_ptr<eng::Window> window;
  eng::MemoryStore store;
  std::unique_ptr<eng::World> world;
  eng::Input* input = nullptr;
  eng::Renderer* renderer = nullptr;
  std::vector<uint8_t> pixels;
};

// Colours compared channel by channel within a tolerance.
bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance);

}  // namespace rendertest
