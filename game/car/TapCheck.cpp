/*
 * Filters touches down to the ones that count as taps, testing phase and interface before casting
 * a ray into the scene.
 */
#include "game/car/TapCheck.h"

#include "engine/camera/Camera.h"
#include "engine/core/Checked.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace game {
namespace {

constexpr float kTapRayLength = 100.0f;

}  // namespace

bool IsCountedTap(eng::World& world, eng::LayerMask clickerArea) {
  const eng::Input& input = eng::Deref(world.GetSystem<eng::Input>(), "Input");
  if (input.touchCount() == 0) return false;
  // Only the first finger counts, and only in the frame it touched down.
  const eng::Touch& touch = input.GetTouch(0);
  if (touch.phase != eng::TouchPhase::Began) return false;
  if (input.IsOverInterface(touch.fingerId)) return false;
  // The main camera is required only from here on; frames without a new touch return earlier.
  const eng::Camera& camera = eng::Deref(eng::Camera::Main(world), "Camera");
  eng::RaycastHit hit;
  // Negated: a hit within clickerArea rejects the tap.
  return !eng::Physics::Of(world).Raycast(camera.ScreenPointToRay(touch.position), hit,
                                          kTapRayLength, clickerArea);
}

}  // namespace game
