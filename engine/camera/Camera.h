#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

// A perspective camera looking along its object's +z, +x to the right of the screen and +y
// up. Screen points are pixels from the bottom left; their z is the depth along forward. It
// draws into the screen's viewport (Screen.h): the aspect and every conversion use that.
class Camera : public ComponentOf<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  static constexpr char kMainCameraTag[] = "MainCamera";
  // The camera of the active object tagged kMainCameraTag, or null.
  static Camera* Main(World& world);
  // The window's size, or the headless portrait default (see Screen).
  static glm::vec2 ScreenSize(World& world);
  // The part of the screen cameras draw in.
  static ScreenRect Viewport(World& world);

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screenWithDepth) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(const glm::vec2& screen) const;

  // World to camera space: x right, y up, z forward.
  glm::mat4 ViewMatrix() const;
  // Camera space to clip space; depth 0 at the near plane, 1 at the far plane.
  glm::mat4 ProjectionMatrix(float aspect) const;
  // The viewport's width over its height.
  float aspect() const;

  void Reflect(FieldVisitor& v) override {
    v("fieldOfView", fieldOfView)("nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane);
  }
};

}  // namespace eng
