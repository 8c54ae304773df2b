/*
 * Ties a drum's angle and a rope's texture offset to the car's local z. OnFirstFrame finds the car
 * through the scene's CarPositionerScript, and Tick then hands its z to FollowRope, which
 * FakeRopeBot shares.
 */
#include "game/car/FakeRope.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "game/car/CarPositionerScript.h"

namespace game {

void FollowRope(eng::SceneObject& roller, eng::SceneObject& rope, float z, float rotateSens,
                float tilingSens) {
  // Set from z itself, not added up per frame, so reversing unwinds it: with rotateSens 10, z = 3
  // gives 30.
  roller.transform().SetLocalEulerAngles({rotateSens * z, 0.0f, 0.0f});
  eng::MeshRenderer& renderer = eng::Deref(rope.GetComponent<eng::MeshRenderer>(), "MeshRenderer");
  renderer.material().SetTextureOffset("_MainTex", {0.0f, z * tilingSens});
}

void FakeRope::Reflect(eng::FieldVisitor& v) {
  v("roller", roller)("rope", rope)("cps", cps)("car", car)("rotateSens", rotateSens)("tilingSens",
                                                                                      tilingSens);
}

void FakeRope::OnFirstFrame() {
  cps = world().FindObjectOfType<CarPositionerScript>();
  car = &cps->object();
}

void FakeRope::Tick() {
  FollowRope(*roller, *rope, car->transform().localPosition().z, rotateSens, tilingSens);
}

}  // namespace game
