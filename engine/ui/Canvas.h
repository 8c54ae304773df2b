#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Screen.h"

namespace eng {

// How a canvas scales its reference resolution to the screen.
enum class ScreenMatchMode {
  // Blends fitting the width and the height by matchWidthOrHeight.
  MatchWidthOrHeight,
  // Grows the canvas so the reference fits inside the screen: never smaller than the
  // reference in either direction, so a layout made for it never gets cramped.
  Expand
};

// The root of a screen-space interface. The interface system places the canvas object at the
// centre of the screen's safe area and scales it so the reference resolution fits that area;
// inside it,
// units are reference pixels and elements draw in hierarchy order. Canvases draw, and take
// the pointer, by sortOrder (higher on top); equal orders keep their hierarchy order.
class Canvas : public ComponentOf<Canvas> {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 fits the width, 1 the height; in between blends them on a log scale.
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;
  // A canvas inside another one draws with its parent's elements unless it overrides the
  // sorting; then it is sorted on its own by its sortOrder.
  bool overrideSorting = false;

  void Reflect(FieldVisitor& v) override {
    v("referenceResolution", referenceResolution)("screenMatchMode", screenMatchMode)(
        "matchWidthOrHeight", matchWidthOrHeight)("sortOrder", sortOrder)(
        "overrideSorting", overrideSorting)("size", size_)("scaleFactor", scaleFactor_);
  }

  // The canvas rectangle in reference pixels, centred on the canvas object.
  glm::vec2 size() const { return size_; }
  float scaleFactor() const { return scaleFactor_; }
  // Fits the canvas to that rectangle of screen pixels (the safe area) inside the viewport, or
  // to a whole screen of that size.
  void Fit(const ScreenRect& area, const ScreenRect& viewport);
  void Fit(const ScreenRect& area) { Fit(area, area); }
  void Fit(glm::vec2 screenPixels) { Fit(ScreenRect{glm::vec2(0.0f), screenPixels}); }
  // The size Fit would give it in that rectangle.
  glm::vec2 SizeFor(const ScreenRect& area) const;
  // Whether the last Fit was for that rectangle and viewport with the settings it has now.
  bool FittedTo(const ScreenRect& area, const ScreenRect& viewport) const;
  // How far the viewport reaches past the canvas at the lower left and the upper right, in
  // reference pixels: what a backdrop covers beyond the safe area.
  glm::vec2 bleedMin() const { return bleedMin_; }
  glm::vec2 bleedMax() const { return bleedMax_; }

 private:
  float ScaleFor(glm::vec2 screenPixels) const;

  // What the last Fit was given.
  struct Fitting {
    ScreenRect area{glm::vec2(0.0f), glm::vec2(-1.0f)};
    ScreenRect viewport;
    glm::vec2 reference{0.0f};
    ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight;
    float match = 0.0f;
    bool operator==(const Fitting&) const = default;
  };
  Fitting Settings(const ScreenRect& area, const ScreenRect& viewport) const {
    return {area, viewport, referenceResolution, screenMatchMode, matchWidthOrHeight};
  }

  glm::vec2 size_{1080.0f, 1920.0f};
  float scaleFactor_ = 1.0f;
  glm::vec2 bleedMin_{0.0f};
  glm::vec2 bleedMax_{0.0f};
  Fitting fitted_;
};

}  // namespace eng
