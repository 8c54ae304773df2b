#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// What an interface element that draws shares: a colour (red, green, blue, alpha) and whether
// it catches the pointer. A raycast target on an active object with its component enabled
// blocks taps on the track below it.
class Graphic : public ComponentBase<Graphic> {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
};

}  // namespace eng
