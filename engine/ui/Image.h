#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace eng {

// A picture filling its rectangle, tinted by its colour; no sprite draws the plain colour.
class Image : public ComponentOf<Image, Graphic> {
 public:
  std::string sprite;

  void Reflect(FieldVisitor& v) override {
    v("sprite", sprite)("color", color)("raycastTarget", raycastTarget);
  }
};

}  // namespace eng
