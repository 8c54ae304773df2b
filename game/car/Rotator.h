#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

// Spins its object about its own axes, in degrees per second.
class Rotator : public eng::ComponentOf<Rotator> {
 public:
  glm::vec3 speed{0.0f};

  void Reflect(eng::FieldVisitor& v) override;

  void Tick() override;
};

}  // namespace game
