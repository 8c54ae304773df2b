/*
 * Widens the field of view of the camera on the same object until the design fits the unobstructed
 * viewport, refitting when either rectangle differs from those last stored.
 */
#include "engine/camera/CameraFit.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {

float CameraFit::FieldOfViewFor(float designFieldOfView, float designAspect,
                                const ScreenRect& viewport, const ScreenRect& safe) {
  const glm::vec2 port = glm::max(viewport.size, glm::vec2(1.0f));
  // The largest centred rectangle inside the safe area.
  const glm::vec2 margin = glm::max(safe.min - viewport.min, viewport.max() - safe.max());
  const glm::vec2 clear = glm::max(port - 2.0f * glm::max(margin, glm::vec2(0.0f)), 1.0f);
  const float tanDesign = std::tan(glm::radians(designFieldOfView) * 0.5f);
  const float tall = tanDesign * port.y / clear.y;
  // A 9:16 design at 60 degrees on a 900 by 2000 viewport without insets gives wide 0.72 against
  // tall 0.577, so about 71.6 degrees.
  const float wide = tanDesign * designAspect * port.y / clear.x;
  return glm::degrees(2.0f * std::atan(std::max(tall, wide)));
}

void CameraFit::Fit() {
  Camera* camera = object().GetComponent<Camera>();
  // Returning before the rectangles are stored lets Tick retry while they differ.
  if (!camera) return;
  viewport_ = Screen::ViewportIn(world());
  safe_ = Screen::SafeAreaIn(world());
  camera->fieldOfView = FieldOfViewFor(designFieldOfView, designAspect, viewport_, safe_);
}

void CameraFit::Tick() {
  if (Screen::ViewportIn(world()) != viewport_ || Screen::SafeAreaIn(world()) != safe_) Fit();
}

}  // namespace eng
