#pragma once

#include "engine/core/Component.h"
#include "engine/core/Screen.h"

namespace eng {

// Frames a design on any viewport: on one narrower than the design's aspect the camera's
// vertical field of view grows so the design's width still fits across; on a wider one it
// keeps the design's field of view. Either way the view widens further so the design stays
// clear of the safe-area insets, by the larger inset on both sides since the view stays
// centred. Refits when the viewport or the safe area changes.
class CameraFit : public ComponentOf<CameraFit> {
 public:
  float designAspect = 9.0f / 16.0f;
  float designFieldOfView = 60.0f;  // vertical, degrees

  void Reflect(FieldVisitor& v) override {
    v("designAspect", designAspect)("designFieldOfView", designFieldOfView);
  }

  // The vertical field of view, in degrees, for that viewport and safe area.
  static float FieldOfViewFor(float designFieldOfView, float designAspect,
                              const ScreenRect& viewport, const ScreenRect& safe);
  // Sets the camera's field of view for the screen now.
  void Fit();
  void Tick() override;

 private:
  ScreenRect viewport_;
  ScreenRect safe_;
};

}  // namespace eng
