#pragma once

#include <glm/glm.hpp>

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

// A bomb zone: from the moment it is shown, fires a pooled bomb every 0.2 s along `force`.
class Bomber : public eng::ComponentOf<Bomber> {
 public:
  eng::Ptr<eng::SceneObject> bomb;
  eng::Ptr<eng::SceneObject> direction;
  eng::List<eng::Ptr<eng::SceneObject>> bombs;
  glm::vec3 force{0.0f};

  // 0.2 s between shots and 2 s in flight keep at most 10 away, so 14 never run dry.
  static constexpr int kPoolSize = 14;
  static constexpr float kInterval = 0.2f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnEnable() override;

  // The firing routine; repeats while the launcher is shown.
  void Bombing();

 private:
  void Fire();
};

}  // namespace game
