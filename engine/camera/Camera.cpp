/*
 * Turns the camera's pose and lens settings into view and projection matrices, and converts points
 * between world space and viewport pixels. Nothing is cached, so each conversion reads the
 * transform and viewport afresh. The ray is built from two screen-to-world conversions, which undo
 * the projection with the half angle's tangent instead of a matrix inverse.
 */
#include "engine/camera/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace eng {

Camera* Camera::Main(World& world) {
  SceneObject* o = world.FindWithTag(kMainCameraTag);
  return o ? o->GetComponent<Camera>() : nullptr;
}

glm::vec2 Camera::ScreenSize(World& world) {
  return Screen::SizeIn(world);
}

ScreenRect Camera::Viewport(World& world) {
  return Screen::ViewportIn(world);
}

float Camera::aspect() const {
  const glm::vec2 s = Viewport(world()).size;
  // A viewport of zero height yields 1 instead of a division by zero.
  return s.y > 0.0f ? s.x / s.y : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // The object's scale is left out, so scaling it does not distort the view.
  const glm::mat4 pose =
      glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspectRatio) const {
  return glm::perspectiveLH_ZO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const ScreenRect port = Viewport(this->world());
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix(aspect()) * view;
  // Behind the camera w is negative; the division then mirrors the point, as projections do.
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  // Maps -1..1 onto the viewport: ndc.x 0 with port.min.x 100 and width 800 gives 500.
  const glm::vec2 p = port.min + (ndc * 0.5f + 0.5f) * port.size;
  return {p.x, p.y, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const ScreenRect port = Viewport(world());
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const glm::vec2 ndc = (glm::vec2(screen) - port.min) / port.size * 2.0f - 1.0f;
  const glm::vec3 local{ndc.x * tanHalf * aspect() * screen.z, ndc.y * tanHalf * screen.z,
                        screen.z};
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
  // One unit deeper, so the direction does not depend on farClipPlane.
  const glm::vec3 farPoint = ScreenToWorldPoint({screen, nearClipPlane + 1.0f});
  return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace eng
