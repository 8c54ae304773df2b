#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A text label drawn in its rectangle. With best fit (the default) it never runs out of the
// rectangle: it shrinks from fontSize down to minFontSize, staying on one line whenever some
// size allows it, and wraps at spaces only when even the smallest does not.
class Text : public ComponentOf<Text, Graphic> {
 public:
  std::string text;
  int fontSize = 40;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bestFit = true;
  int minFontSize = 18;
  // Drawn around every glyph, outlineWidth reference pixels wide, when its alpha is above 0.
  glm::vec4 outlineColor{0.0f};
  float outlineWidth = 3.0f;

  void Reflect(FieldVisitor& v) override {
    v("text", text)("color", color)("fontSize", fontSize)("alignment", alignment)(
        "bestFit", bestFit)("minFontSize", minFontSize)("outlineColor", outlineColor)(
        "outlineWidth", outlineWidth)("raycastTarget", raycastTarget);
  }
};

}  // namespace eng
