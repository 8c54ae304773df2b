#pragma once

#include <array>

#include "engine/fx/PostProcess.h"
#include "engine/render/FrameView.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"

namespace eng {

// Puts the drawn scene on the screen: a copy that smooths stair-stepped edges, or, with the
// main camera's depth of field on, a blur whose radius grows with each pixel's distance from
// the focus plane (a thin-lens circle of confusion from the focus distance, aperture and focal
// length). The blur runs at half size, across and then down, so its cost stays a small share
// of the frame on a software rasteriser; the sharp scene is kept wherever a pixel is in focus.
class PostPass {
 public:
  explicit PostPass(ShaderTarget target = kDesktopShaders);

  // Draws into the framebuffer bound on entry, over the whole `view.size`; returns the draw
  // calls made.
  int Draw(const RenderTarget& scene, const FrameView& view, const DepthOfField* depthOfField,
           unsigned emptyVao);

 private:
  int Copy(const RenderTarget& scene);
  // False when a blur program or target cannot be had; nothing was drawn then.
  bool Blur(const RenderTarget& scene, const FrameView& view, const DepthOfField& dof,
            unsigned screen);
  void SetLens(ShaderProgram& program, const FrameView& view, const DepthOfField& dof) const;

  ShaderProgram copy_;
  ShaderProgram prepare_;
  ShaderProgram blur_;
  ShaderProgram compose_;
  // The half-size scene with its radii, and the two blur steps' pictures.
  std::array<RenderTarget, 2> half_;
};

}  // namespace eng
