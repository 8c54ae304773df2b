#include "engine/camera/CameraFit.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"

namespace eng {

float CameraFit::FieldOfViewFor(float designFieldOfView, float designAspect, float aspect) {
  if (!(aspect > 0.0f) || aspect >= designAspect) return designFieldOfView;
  const float tanHalf = std::tan(glm::radians(designFieldOfView) * 0.5f) * designAspect / aspect;
  return glm::degrees(2.0f * std::atan(tanHalf));
}

void CameraFit::Fit() {
  Camera* camera = object().GetComponent<Camera>();
  if (!camera) return;
  fittedAspect_ = camera->aspect();
  camera->fieldOfView = FieldOfViewFor(designFieldOfView, designAspect, fittedAspect_);
}

void CameraFit::Tick() {
  const Camera* camera = object().GetComponent<Camera>();
  if (camera && camera->aspect() != fittedAspect_) Fit();
}

}  // namespace eng
