#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

// Carries the merge board along with the camera, so it stays on the lower half of the screen
// while the camera trails the car. It follows the camera's movement rather than a fixed pose,
// so moving the board away (as the finish does) sticks.
class BoardMount : public eng::ComponentOf<BoardMount> {
 public:
  eng::Ptr<eng::SceneObject> target;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void LateTick() override;

 private:
  glm::vec3 last_{0.0f};
};

}  // namespace game
