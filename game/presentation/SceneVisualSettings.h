#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

// A zone of the track's ground: the two sky colours shown while the car is over it.
class SceneVisualSettings : public eng::ComponentOf<SceneVisualSettings> {
 public:
  glm::vec4 skyboxColor2{1.0f};
  glm::vec4 skyboxColor1{1.0f};

  void Reflect(eng::FieldVisitor& v) override;
};

}  // namespace game
