/*
 * Drives the same FollowRope as FakeRope, but takes its car from the reflected field and switches
 * the rope on at creation.
 */
#include "game/car/FakeRopeBot.h"

#include "engine/core/SceneObject.h"
#include "game/car/FakeRope.h"

namespace game {

void FakeRopeBot::Reflect(eng::FieldVisitor& v) {
  v("roller", roller)("rope", rope)("rotateSens", rotateSens)("tilingSens", tilingSens)("car", car);
}

void FakeRopeBot::OnCreate() {
  rope->SetActive(true);
}

void FakeRopeBot::Tick() {
  FollowRope(*roller, *rope, car->transform().localPosition().z, rotateSens, tilingSens);
}

}  // namespace game
