#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// The root of a screen-space interface. The interface system places the canvas object at the
// centre of the screen and scales it so the reference resolution fits the screen; inside it,
// units are reference pixels and elements draw in hierarchy order.
class Canvas : public ComponentOf<Canvas> {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  // 0 fits the width, 1 the height; in between blends them on a log scale.
  float matchWidthOrHeight = 0.5f;

  void Reflect(FieldVisitor& v) override {
    v("referenceResolution", referenceResolution)("matchWidthOrHeight", matchWidthOrHeight)(
        "size", size_)("scaleFactor", scaleFactor_);
  }

  // The canvas rectangle in reference pixels, centred on the canvas object.
  glm::vec2 size() const { return size_; }
  float scaleFactor() const { return scaleFactor_; }
  // Fits the canvas to a screen of that many pixels.
  void Fit(glm::vec2 screenPixels);

 private:
  glm::vec2 size_{1080.0f, 1920.0f};
  float scaleFactor_ = 1.0f;
};

}  // namespace eng
