#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/platform/FrameStages.h"

namespace eng {

// Added just before the renderer, so the frame's stages split the update from the drawing.
class RenderStageMark final : public FrameSystem {
 public:
  explicit RenderStageMark(FrameStages& stages) : stages_(stages) {}
  void Render(World&) override { stages_.Mark(FrameStages::kUpdate); }

 private:
  FrameStages& stages_;
};

}  // namespace eng
