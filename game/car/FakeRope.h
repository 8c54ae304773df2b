#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

class CarPositionerScript;

// The roller's drum and rope follow the car's place on the track, without a physical rope.
class FakeRope : public eng::ComponentOf<FakeRope> {
 public:
  eng::Ptr<eng::SceneObject> roller;
  eng::Ptr<eng::SceneObject> rope;
  eng::Ptr<CarPositionerScript> cps;
  eng::Ptr<eng::SceneObject> car;
  float rotateSens = 0.0f;
  float tilingSens = 0.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void Tick() override;
};

// Turns the drum and scrolls the rope for the car's local z.
void FollowRope(eng::SceneObject& roller, eng::SceneObject& rope, float z, float rotateSens,
                float tilingSens);

}  // namespace game
