#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

class Upgrader;

// How an upgrader feels in the hand: held, its looks lift toward the camera and grow over a
// shadow on the board; the upgrader a held one would merge with glows; a merge pops it. Looks
// only: the upgrader and its collider stay where the drag puts them.
class UpgraderJuice : public eng::ComponentOf<UpgraderJuice> {
 public:
  eng::Ptr<Upgrader> upgrader;
  eng::Ptr<eng::SceneObject> looks;
  eng::Ptr<eng::SceneObject> shadow;
  eng::Ptr<eng::SceneObject> glow;
  float liftScale = 1.25f;
  float liftDistance = 0.12f;  // toward the camera
  float liftSpeed = 14.0f;     // per second
  float popSeconds = 0.35f;

  void Reflect(eng::FieldVisitor& v) override;
  void OnFirstFrame() override;
  void LateTick() override;

  // 0 on the board, 1 fully lifted.
  float lift() const { return lift_; }

 private:
  float lift_ = 0.0f;
  float popAge_ = 1e9f;
  float glowAge_ = 0.0f;
  int level_ = 0;
};

}  // namespace game
