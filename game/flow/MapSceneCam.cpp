/*
 * Moves the map camera towards the current target each frame. The buttons and SetTarget only swap
 * that target, so a change in mid-glide simply bends the path from where the camera is.
 */
#include "game/flow/MapSceneCam.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "game/flow/GameManager.h"
#include "game/services/EventNames.h"
#include "game/services/PublisherAnalytics.h"

namespace game {

void MapSceneCam::Reflect(eng::FieldVisitor& v) {
  v("level", level)("maxlevel", maxlevel)("targets", targets)("cars", cars)("target", target)(
      "goPseed", goPseed)("rotateSpeed", rotateSpeed)("gm", gm);
}

void MapSceneCam::OnFirstFrame() {
  world().RequireSystem<PublisherAnalytics>().CustomEvent(event::kMapSceneOpened, 0);
  target = targets[level];
  gm = world().FindObjectOfType<GameManager>();
}

void MapSceneCam::Tick() {
  eng::Transform& cam = transform();
  const eng::Transform& goal = target->transform();
  const float dt = world().time().deltaTime;

  const glm::vec3 from = cam.position(), to = goal.position();
  const glm::vec3 delta = to - from;
  const float distance = glm::length(delta);
  const float step = goPseed * dt;
  // Lands exactly on the goal instead of overshooting: at speed 10 and a 0.02 s frame the step is
  // 0.2, so a distance of 0.1 snaps.
  cam.SetPosition(distance <= step || distance == 0.0f ? to : from + delta / distance * step);

  const float t = glm::clamp(rotateSpeed * dt, 0.0f, 1.0f);
  cam.SetRotation(glm::slerp(cam.rotation(), goal.rotation(), t));
}

int MapSceneCam::IndexOfTarget() const {
  for (size_t i = 0; i < targets.size(); ++i) {
    if (targets[i] && targets[i] == target) return static_cast<int>(i);
  }
  // With no match, TargetUp goes on to stop 0 if maxlevel allows it, and TargetDown does nothing.
  return -1;
}

void MapSceneCam::TargetUp() {
  const int i = IndexOfTarget();
  // maxlevel is exclusive: at 3, the last stop reached this way is index 2.
  if (i + 1 >= maxlevel) return;
  target = targets[i + 1];
}

void MapSceneCam::TargetDown() {
  const int i = IndexOfTarget();
  if (i <= 0) return;
  target = targets[i - 1];
}

void MapSceneCam::SetTarget(int i) {
  target = targets[i];
}

void MapSceneCam::LoadLevel() {
  if (gm) gm->LoadReachedLevel();
}

}  // namespace game
