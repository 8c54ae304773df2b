#pragma once

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

// A car display outside its level: the parts saved for the car of the same name, or a
// question mark for a car never driven.
class CarVisualiser : public eng::ComponentOf<CarVisualiser> {
 public:
  eng::List<eng::Ptr<eng::SceneObject>> nitros;
  eng::List<eng::Ptr<eng::SceneObject>> wheels;
  eng::List<eng::Ptr<eng::SceneObject>> rollers;
  int nitroLevel = 0;
  int wheelLevel = 0;
  eng::Ptr<eng::SceneObject> questionMark;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
};

}  // namespace game
