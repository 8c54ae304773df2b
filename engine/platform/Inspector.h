#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/platform/FrameStageHistory.h"
#include "engine/platform/InspectorPanels.h"

struct ImGuiContext;

namespace eng {

class WindowEvents;

// The windowed game's debugging overlay, drawn with Dear ImGui over the finished frame: the
// scene tree, the selected object's components and fields, the store, and the frame's
// stages. F1 opens and closes it; closed, it costs the frame nothing but the frame graph's
// clock reads. It needs the window's GL context to be current from its first draw to its
// destruction.
class Inspector final : public FrameSystem {
 public:
  explicit Inspector(bool open = false) : open_(open) {}
  ~Inspector() override;
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  // While open, the window's mouse and keys go to the overlay when it wants them.
  void Attach(WindowEvents& events);
  // The frame graph follows `world`'s frames through its frame observer, ahead of any
  // profiler already installed there.
  void ObserveFrames(World& world) { frames_.Install(world); }
  bool open() const { return open_; }

  void ReadInput(World& world) override;
  void Render(World& world) override;

 private:
  bool Start();

  bool open_;
  bool started_ = false;
  bool failed_ = false;
  ImGuiContext* context_ = nullptr;
  FrameStageHistory frames_;
  InspectorPanels panels_;
};

}  // namespace eng
