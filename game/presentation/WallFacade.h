#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

// The bricks of a standing wall, drawn over its mortar until it opens: once the wall's own
// mesh is switched off its loose parts take their place, brick for brick.
class WallFacade : public eng::ComponentOf<WallFacade> {
 public:
  eng::Ptr<eng::SceneObject> bricks;

  void Reflect(eng::FieldVisitor& v) override { v("bricks", bricks); }
  void LateTick() override;
};

}  // namespace game
