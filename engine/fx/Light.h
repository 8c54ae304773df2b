#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

enum class LightKind { Directional, Point, Spot };

// A light; switched with the component's enabled flag.
class Light : public ComponentOf<Light> {
 public:
  LightKind kind = LightKind::Point;
  glm::vec4 color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;

  void Reflect(FieldVisitor& v) override {
    v("kind", kind)("color", color)("intensity", intensity)("range", range);
  }
};

}  // namespace eng
