#pragma once

#include <glm/glm.hpp>

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

// Keeps the lesson hints' row on the road just behind the car, wherever the camera's framing
// for the screen's shape puts the car: the row's height follows a point behind the car.
class HintRow : public eng::ComponentOf<HintRow> {
 public:
  eng::List<eng::Ptr<eng::SceneObject>> rows;
  eng::Ptr<eng::SceneObject> car;
  // The point the row's middle follows, from the car, in world units.
  glm::vec3 behind{0.0f};

  void Reflect(eng::FieldVisitor& v) override;
  void LateTick() override;
};

}  // namespace game
