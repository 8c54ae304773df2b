#pragma once

#include "engine/core/Component.h"

namespace eng {

// The background blur of the post-processing stack.
struct DepthOfField {
  bool enabled = false;
  float focusDistance = 10.0f;
  float aperture = 5.6f;
  float focalLength = 50.0f;
};

// Post-processing on a camera (the main camera's object carries it). Its effect settings hold
// one depth-of-field effect, switched on and off by the game.
class PostProcess : public ComponentOf<PostProcess> {
 public:
  void Reflect(FieldVisitor& v) override {
    v("depthOfFieldEnabled", depthOfField_.enabled)("focusDistance", depthOfField_.focusDistance)(
        "aperture", depthOfField_.aperture)("focalLength", depthOfField_.focalLength);
  }

  DepthOfField& depthOfField() { return depthOfField_; }
  const DepthOfField& depthOfField() const { return depthOfField_; }
  void SetDepthOfFieldEnabled(bool on) { depthOfField_.enabled = on; }
  bool depthOfFieldEnabled() const { return depthOfField_.enabled; }

 private:
  DepthOfField depthOfField_;
};

}  // namespace eng
