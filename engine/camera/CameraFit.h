#pragma once

#include "engine/core/Component.h"

namespace eng {

// Frames a design on any viewport: on one narrower than the design's aspect the camera's
// vertical field of view grows so the design's width still fits across; on a wider one it
// keeps the design's field of view. Refits when the viewport changes shape.
class CameraFit : public ComponentOf<CameraFit> {
 public:
  float designAspect = 9.0f / 16.0f;
  float designFieldOfView = 60.0f;  // vertical, degrees

  void Reflect(FieldVisitor& v) override {
    v("designAspect", designAspect)("designFieldOfView", designFieldOfView);
  }

  // The vertical field of view, in degrees, for a viewport of that aspect.
  static float FieldOfViewFor(float designFieldOfView, float designAspect, float aspect);
  // Sets the camera's field of view for the viewport now.
  void Fit();
  void Tick() override;

 private:
  float fittedAspect_ = 0.0f;
};

}  // namespace eng
