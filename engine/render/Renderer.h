#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/render/FrameView.h"
#include "engine/render/MeshPass.h"
#include "engine/render/ParticlePass.h"
#include "engine/render/PostPass.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderTarget.h"
#include "engine/render/SkyPass.h"
#include "engine/render/UiBatch.h"
#include "engine/render/WorldLabels.h"

namespace eng {

class World;

// Draws the world at the rendering step of each frame: the sky, the mesh renderers, the
// particles, the depth-of-field post pass when the main camera's PostProcess has it on, the
// labels on 3D objects, the interface, then the overlay. It needs a current OpenGL 3.3 core context
// (the platform's Window) for its whole life, and draws into the context's default framebuffer.
class Renderer : public FrameSystem {
 public:
  struct Stats {
    int drawCalls = 0;
    int meshes = 0;
    int particles = 0;
    int interfaceQuads = 0;
    int worldLabels = 0;
    bool depthOfField = false;
  };

  explicit Renderer(ShaderTarget target = kDesktopShaders);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds the buffers and the font atlas, and the interface's program (every frame's, the
  // start-up frame's only) to prove the driver runs the shaders; false (with a log line) when
  // it does not. Every other program is built the first time a frame needs it. An empty font
  // path searches for one.
  bool Init(const std::string& fontPath = "");
  // With the interface's atlas made beforehand, on another thread while the window opened.
  bool Init(FontAtlas font);
  // The interface's atlas Init makes: the font (searched for when the path is empty) and the
  // assets' sprites.
  static FontAtlas MakeFont(const std::string& fontPath = "");
  bool ready() const { return ready_; }

  // The drawable size in pixels; the platform sets it when the window changes.
  void SetTargetSize(glm::ivec2 pixels) { target_ = glm::max(pixels, glm::ivec2(1)); }
  glm::ivec2 targetSize() const { return target_; }

  void Render(World& world) override;

  // Painted above the interface every frame: the window's own panels (ads, settings).
  std::function<void(UiBatch&)> overlay;

  const Stats& stats() const { return stats_; }
  // The last drawn frame as RGBA rows from the top, read back from the default framebuffer.
  void ReadPixels(std::vector<uint8_t>& rgba) const;

 private:
  void Collect(World& world);
  void SetUpView(World& world);
  // The scene's passes in drawing order: sky, meshes, particles, the plain copy, the blur.
  static constexpr int kScenePasses = 5;
  // How many of them this frame draws: while an opaque interface element hides the whole
  // screen (the splash), the first 3D frames add one each, so the driver compiles each pass's
  // programs in a frame of its own rather than all in one.
  int PassesToDraw(const Interface* ui);
  static bool CoversScreen(const Interface& ui);

  bool ready_ = false;
  glm::ivec2 target_{540, 960};
  unsigned emptyVao_ = 0;
  FrameView view_;
  const DepthOfField* depthOfField_ = nullptr;
  bool haveCamera_ = false;
  int warmPasses_ = 0;  // kScenePasses once a frame drew them all
  RenderTarget scene_;
  SkyPass sky_;
  MeshPass meshes_;
  ParticlePass particles_;
  PostPass post_;
  WorldLabels labels_;
  UiBatch ui_;
  Stats stats_;
};

}  // namespace eng
