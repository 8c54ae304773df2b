#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/platform/FrameStages.h"
#include "engine/platform/InspectorPanels.h"

struct ImGuiContext;

namespace eng {

class WindowEvents;

// The windowed game's debugging overlay, drawn with Dear ImGui over the finished frame: the
// scene tree, the selected object's components and fields, the store, and the frame's
// stages. F1 opens and closes it; closed, it costs the frame nothing but its time marks. It
// needs the window's GL context to be current from its first draw to its destruction.
class Inspector final : public FrameSystem {
 public:
  explicit Inspector(bool open = false) : open_(open) {}
  ~Inspector() override;
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  // While open, the window's mouse and keys go to the overlay when it wants them.
  void Attach(WindowEvents& events);
  FrameStages& stages() { return stages_; }
  bool open() const { return open_; }

  void ReadInput(World& world) override;
  void PhysicsStep(World& world, float dt) override;
  void Render(World& world) override;

 private:
  bool Start();

  bool open_;
  bool started_ = false;
  bool failed_ = false;
  ImGuiContext* context_ = nullptr;
  FrameStages stages_;
  InspectorPanels panels_;
};

}  // namespace eng
