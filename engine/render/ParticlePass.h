#pragma once

#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/render/FrameView.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

// Every live particle of every system as a camera-facing soft disc, all in one instanced draw
// call after the meshes, blended and depth-tested without writing depth. A particle fades
// out over the last third of its life.
class ParticlePass {
 public:
  explicit ParticlePass(ShaderTarget target = kDesktopShaders);
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  void Init();
  void Begin() { instances_.clear(); }
  void Add(const ParticleSystem& system);
  int Draw(const FrameView& view);
  int particleCount() const { return static_cast<int>(instances_.size() / 8); }

 private:
  ShaderProgram program_;
  unsigned vao_ = 0, buffer_ = 0;
  size_t capacity_ = 0;
  std::vector<float> instances_;
};

}  // namespace eng
