/*
 * Finds the zone under the probe with a downward ray and blends the sky material toward that
 * zone's colours. PhysicsTick stores the zone in settings and starts a routine, which takes one
 * step at each end of frame until both colours match. The routine reads its targets from settings
 * again as it goes. Both settings and frontRay must be assigned before the first ray that hits.
 */
#include "game/presentation/SceneVisuals.h"

#include <algorithm>

#include "engine/core/Checked.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/Material.h"
#include "engine/fx/RenderSettings.h"
#include "engine/physics/Physics.h"
#include "game/presentation/SceneVisualSettings.h"

namespace game {

void SceneVisuals::Reflect(eng::FieldVisitor& v) {
  v("settings", settings)("mask", mask)("colorChangeSpeed", colorChangeSpeed)("frontRay", frontRay);
}

void SceneVisuals::PhysicsTick() {
  // Starting 5 units up lets a probe level with the ground, or slightly below it, still hit; the
  // ray then reaches 95 units below the probe.
  const glm::vec3 origin = frontRay->transform().position() + glm::vec3(0.0f, kRayRise, 0.0f);
  eng::RaycastHit hit;
  if (!eng::Physics::Of(world()).Raycast(origin, {0.0f, -1.0f, 0.0f}, hit, kRayLength, mask))
    return;
  if (hit.object == &settings->object()) return;
  // Checked before it replaces the current zone, so a bare collider leaves the sky as it is.
  SceneVisualSettings& next =
      eng::Deref(hit.object->GetComponent<SceneVisualSettings>(), "SceneVisualSettings");
  settings = &next;
  // The running blend is stopped first, or two routines would step the same colours in one frame.
  if (colorRoutine.valid()) StopRoutine(colorRoutine);
  colorRoutine = {};
  SetSkyBoxColors(next.skyboxColor1, next.skyboxColor2);
}

void SceneVisuals::SetSkyBoxColors(glm::vec4 color1, glm::vec4 color2) {
  targetColor1 = color1;
  targetColor2 = color2;
  // Each repeat targets the current zone again; it repeats in place rather than restarting.
  colorRoutine = StartRoutine(eng::Routine().WaitEndOfFrame().Then([this] {
    eng::Material& sky =
        eng::Deref(world().GetSystem<eng::RenderSettings>(), "RenderSettings").sky();
    const float t = std::clamp(colorChangeSpeed * world().time().deltaTime, 0.0f, 1.0f);
    const auto blend = [&](const char* property, glm::vec4 target) {
      const glm::vec4 now = sky.GetColor(property);
      // Each step closes a share of what is left, so the blend slows as it nears: at speed 1 and
      // dt 0.02 that is 2%. A full step writes the target itself, free of rounding.
      sky.SetColor(property, t >= 1.0f ? target : now + (target - now) * t);
    };
    blend("_Color1", targetColor1);
    blend("_Color2", targetColor2);
    if (!eng::ColorsEqual(sky.GetColor("_Color1"), targetColor1) ||
        !eng::ColorsEqual(sky.GetColor("_Color2"), targetColor2)) {
      targetColor1 = settings->skyboxColor1;
      targetColor2 = settings->skyboxColor2;
      return eng::Wait::EndOfFrame().Again();
    }
    colorRoutine = {};
    return eng::Wait::Done();
  }));
}

}  // namespace game
