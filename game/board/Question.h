#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"

namespace eng {
class SceneObject;
}

namespace game {

class CarPositionerScript;

// A question mark on the track: reaching it stops the car and opens its offer canvas.
class Question : public eng::ComponentOf<Question> {
 public:
  std::string id;
  eng::Ptr<eng::SceneObject> canvas;
  eng::Ptr<CarPositionerScript> cps;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void OnDisable() override;

  // Called by the car level manager when the car enters this trigger.
  void OpenCanvas();
  // The decline button.
  void NoThanks();

 private:
  eng::Routine CheckActive();
};

}  // namespace game
