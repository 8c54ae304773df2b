#pragma once

#include "engine/render/FrameView.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

// The sky: a vertical gradient over the whole screen, "_Color1" at the top and "_Color2" at
// the bottom, drawn first with no depth.
class SkyPass {
 public:
  explicit SkyPass(ShaderTarget target = kDesktopShaders);
  // Returns the draw calls made.
  int Draw(const FrameView& view, unsigned emptyVao);

 private:
  ShaderProgram program_;
};

}  // namespace eng
