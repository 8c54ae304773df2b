/*
 * Opens a hidden window, builds a world around it and draws frames whose pixels tests can read.
 * The constructor returns early when a step fails, which leaves renderer null and ok() false;
 * Frames, At and Variance need it to have succeeded. Frames fills the pixel buffer that At and
 * Variance read, so both describe the last frame run.
 */
#include "tests/render/RenderTestScene.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/fx/RenderSettings.h"

namespace rendertest {

OffscreenWorld::OffscreenWorld() {
  eng::Log::SetEcho(false);
  // No display is needed: Mesa draws through EGL. A machine with a display may still choose.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  eng::WindowConfig config;
  config.width = kWidth;
  config.height = kHeight;
  config.vsync = false;
  config.hidden = true;
  window = eng::Window::Open(config, error);
  if (!window) return;
  world = std::make_unique<eng::World>(store);
  input = &world->AddSystem(std::make_unique<eng::Input>());
  input->SetScreenSize(window->drawableSize());
  world->AddSystem(std::make_unique<eng::Interface>(*world));
  world->AddSystem(std::make_unique<eng::RenderSettings>());
  auto r = std::make_unique<eng::Renderer>();
  if (!r->Init()) {
    error = "the renderer could not build its shaders";
    return;
  }
  r->SetTargetSize(window->drawableSize());
  renderer = &world->AddSystem(std::move(r));
}

void OffscreenWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    world->Frame(1.0f / 60.0f);
    // The last frame stays unswapped until it is read, since a swap may leave the back buffer
    // undefined.
    if (i + 1 < n) window->Swap();
  }
  renderer->ReadPixels(pixels);
}

glm::ivec3 OffscreenWorld::At(int x, int y) const {
  const glm::ivec2 size = renderer->targetSize();
  // Rows are stored top first while y counts from the bottom: with 960 rows, y = 0 reads row 959.
  const size_t row = static_cast<size_t>(size.y - 1 - y);
  const uint8_t* p = &pixels[(row * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2]};
}

double OffscreenWorld::Variance() const {
  double sum[3] = {}, sq[3] = {};
  const size_t n = pixels.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) {
      const double v = pixels[i * 4 + static_cast<size_t>(c)];
      sum[c] += v;
      sq[c] += v * v;
    }
  }
  double variance = 0.0;
  for (int c = 0; c < 3; ++c) {
    const double mean = sum[c] / static_cast<double>(n);
    // Mean of the squares minus square of the mean: a channel half 0, half 255 gives 32512.5 -
    // 16256.25 = 16256.25.
    variance += sq[c] / static_cast<double>(n) - mean * mean;
  }
  return variance / 3.0;
}

bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance) {
  const glm::ivec3 d = glm::abs(a - b);
  return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

}  // namespace rendertest
