/*
 * Keeps an obstacle's passed flag in the store under its id, and keeps the car's obstacle list in
 * step with that flag, both at creation and when the obstacle is passed.
 */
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
  // The id is registered even when the obstacle turns out to be passed already.
  clm->obstacleIds.push_back(id);
  if (Read(world().store(), saved::passed, id) == "true") {
    object().SetActive(false);
    RemoveFromCar();
    return;
  }
  // The marker becomes a sibling, so hiding this object later does not hide it too.
  obstaclePos->transform().SetParent(transform().parent(), true);
}

void ObstacleController::Destroy() {
  Write(world().store(), saved::passed, id, "true");
  // Must precede SetMinMax, so that this obstacle no longer counts there.
  RemoveFromCar();
  // With this record gone the reach may run on to the next obstacle.
  clm->SetMinMax();
  object().SetActive(false);
}

void ObstacleController::RemoveFromCar() {
  auto& list = clm->obstacles;
  const auto it = std::find(list.begin(), list.end(), eng::Ptr<ObstacleController>(this));
  if (it != list.end()) list.erase(it);
}

}  // namespace game
