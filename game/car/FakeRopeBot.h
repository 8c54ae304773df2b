#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

// The bot car's roller: like FakeRope, with the bot car set in the scene.
class FakeRopeBot : public eng::ComponentOf<FakeRopeBot> {
 public:
  eng::Ptr<eng::SceneObject> roller;
  eng::Ptr<eng::SceneObject> rope;
  float rotateSens = 0.0f;
  float tilingSens = 0.0f;
  eng::Ptr<eng::SceneObject> car;

  void Reflect(eng::FieldVisitor& v) override;

  void OnCreate() override;
  void Tick() override;
};

}  // namespace game
