#include "game/obstacles/ObstacleController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/SavedState.h"

namespace game {

void ObstacleController::Reflect(eng::FieldVisitor& v) {
  v("level", level)("obstacleType", obstacleType)("id", id)("obstaclePos", obstaclePos)("clm", clm);
}

void ObstacleController::OnCreate() {
  clm = world().FindObjectOfType<CarLevelManager>();
  clm->obstacleIds.push_back(id);
  if (Read(world().store(), saved::passed, id) == "true") {
    object().SetActive(false);
    auto& list = clm->obstacles;
    const auto it = std::find(list.begin(), list.end(), eng::Ptr<ObstacleController>(this));
    if (it != list.end()) list.erase(it);
    return;
  }
  obstaclePos->transform().SetParent(transform().parent(), true);
}

}  // namespace game
