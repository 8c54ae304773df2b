#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

class CarLevelManager;

enum class ObstacleType { digger = 0, chain = 1 };

// An obstacle record: the digger or chain level needed to pass, the stop marker, and the
// saved passed flag.
class ObstacleController : public eng::ComponentOf<ObstacleController> {
 public:
  int level = 0;
  ObstacleType obstacleType = ObstacleType::digger;
  std::string id;
  eng::Ptr<eng::SceneObject> obstaclePos;
  eng::Ptr<CarLevelManager> clm;

  void Reflect(eng::FieldVisitor& v) override;

  void OnCreate() override;

  // Records the obstacle as passed and takes it out of play; safe to call again.
  void Destroy();

 private:
  void RemoveFromCar();
};

}  // namespace game
