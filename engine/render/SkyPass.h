#pragma once

#include "engine/render/FrameView.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

// The sky: a vertical gradient over the whole screen, "_Color1" at the top and "_Color2" at
// the bottom, drawn first with no depth.
class SkyPass {
 public:
  bool Init();
  // Returns the draw calls made.
  int Draw(const FrameView& view, unsigned emptyVao);

 private:
  ShaderProgram program_;
  int top_ = -1;
  int bottom_ = -1;
};

}  // namespace eng
