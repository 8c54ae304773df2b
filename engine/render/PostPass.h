#pragma once

#include "engine/fx/PostProcess.h"
#include "engine/render/FrameView.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

// Puts the drawn scene on the screen: a straight copy, or, with the main camera's depth of
// field on, a disc blur whose radius grows with each pixel's distance from the focus plane
// (a thin-lens circle of confusion from the focus distance, aperture and focal length).
class PostPass {
 public:
  bool Init();
  // Draws into the bound framebuffer; returns the draw calls made.
  int Draw(const SceneTarget& scene, const FrameView& view, const DepthOfField* depthOfField,
           unsigned emptyVao);

 private:
  ShaderProgram copy_;
  ShaderProgram blur_;
  int copyColor_ = -1, copyTexel_ = -1;
  int color_ = -1, depth_ = -1, texel_ = -1, planes_ = -1, focus_ = -1, lens_ = -1, maxRadius_ = -1;
};

}  // namespace eng
