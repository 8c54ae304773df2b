#pragma once

namespace eng {

class World;

// An engine subsystem plugged into fixed places of the frame (see docs/engine.md).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Step 1: read the platform's input for this frame.
  virtual void ReadInput(World&) {}
  // Step 3: after each round of physics ticks, advance the simulation by dt.
  virtual void PhysicsStep(World&, float /*dt*/) {}
  // Step 7.
  virtual void Render(World&) {}
  // Between frames, after deferred destruction and any scene load: deliver queued events.
  virtual void EndFrame(World&) {}
  // The current scene is about to be unloaded.
  virtual void SceneUnloading(World&) {}
};

}  // namespace eng
