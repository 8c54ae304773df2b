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

// A text label drawn in its rectangle.
class Text : public ComponentOf<Text>, public Graphic {
 public:
  std::string text;
  int fontSize = 40;
  TextAlignment alignment = TextAlignment::MiddleCenter;

  void Reflect(FieldVisitor& v) override {
    v("text", text)("color", color)("fontSize", fontSize)("alignment", alignment)("raycastTarget",
                                                                                  raycastTarget);
  }
};

}  // namespace eng
