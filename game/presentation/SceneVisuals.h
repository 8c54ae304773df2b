#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"

namespace eng {
class SceneObject;
}

namespace game {

class SceneVisualSettings;

// The sky probe: looks straight down from frontRay at every physics tick and, when the zone
// below changes, blends the sky's two gradient colours to the new zone's.
class SceneVisuals : public eng::ComponentOf<SceneVisuals> {
 public:
  eng::Ptr<SceneVisualSettings> settings;
  eng::LayerMask mask = eng::kAllLayers;
  float colorChangeSpeed = 1.0f;
  eng::Ptr<eng::SceneObject> frontRay;

  static constexpr float kRayRise = 5.0f;
  static constexpr float kRayLength = 100.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void PhysicsTick() override;

  // Timed routine: blends the sky toward the two colours, one frame per step.
  void SetSkyBoxColors(glm::vec4 color1, glm::vec4 color2);

  bool blending() const { return colorRoutine.valid(); }

 private:
  eng::RoutineHandle colorRoutine;
  glm::vec4 targetColor1{1.0f};
  glm::vec4 targetColor2{1.0f};
};

}  // namespace game
