#pragma once

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

// One wheel of the car: shows the wheel model and the chain model of the given levels.
class WheelScript : public eng::ComponentOf<WheelScript> {
 public:
  eng::List<eng::Ptr<eng::SceneObject>> wheels;
  eng::List<eng::Ptr<eng::SceneObject>> chains;

  void Reflect(eng::FieldVisitor& v) override;

  void SetLevel(int l);
  void SetChainLevel(int l);
};

}  // namespace game
