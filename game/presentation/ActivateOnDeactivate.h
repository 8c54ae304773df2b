#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

// Shows obj whenever this component's object is hidden, directly or through a parent.
class ActivateOnDeactivate : public eng::ComponentOf<ActivateOnDeactivate> {
 public:
  eng::Ptr<eng::SceneObject> obj;

  void Reflect(eng::FieldVisitor& v) override;

  void OnDisable() override;
};

}  // namespace game
