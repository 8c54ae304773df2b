#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Ptr.h"
#include "engine/core/SceneObject.h"

namespace eng {

// Pointer callbacks for scene objects. When the primary pointer goes down, the main camera's
// ray through it (all layers, triggers included) picks the nearest collider; that collider's
// object gets the press, a drag on every later frame while the pointer is held, and the
// release when the pointer goes up, wherever it is then. Add it after Input.
class PointerRouter : public FrameSystem {
 public:
  void ReadInput(World& world) override;
  void SceneUnloading(World&) override { pressed_ = nullptr; }

  SceneObject* pressedObject() const { return pressed_.get(); }

 private:
  Ptr<SceneObject> pressed_;
};

}  // namespace eng
