#pragma once

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

class CarPositionerScript;
class ObstacleController;

// A stone wall: one intact mesh until the digger or a bomb enters it, then loose parts that
// the digger knocks out one by one or a bomb releases all at once.
class BallWall : public eng::ComponentOf<BallWall> {
 public:
  eng::List<eng::Ptr<eng::SceneObject>> childs;
  eng::Ptr<CarPositionerScript> cps;
  int level = 0;
  bool firstTouch = false;
  int minpartCOunt = 0;
  eng::Ptr<ObstacleController> obsController;

  static constexpr int kDefaultMinParts = 50;
  static constexpr float kPartLifetime = 2.0f;
  // A wall no more than this far ahead of the car at level start is already behind it.
  static constexpr float kBehindMargin = 3.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void OnTriggerEntry(eng::Collider& other) override;

  // Releases one part; the first release records the obstacle as passed.
  void Detach(eng::SceneObject& part);
  // Releases every remaining part and switches the wall's collider off.
  void DetachAll();
  void CheckActive();
  void PartDeactive(eng::SceneObject& part);

  bool detached() const { return detached_; }

 private:
  void Open();

  bool detached_ = false;
};

}  // namespace game
