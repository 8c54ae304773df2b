#pragma once

#include <glm/glm.hpp>

namespace eng {

// What every pass of one frame shares: the camera's matrices (already in OpenGL's clip
// space), the light and the sky colours.
struct FrameView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  // The direction the light travels, world space.
  glm::vec3 lightDirection{0.3f, -0.85f, 0.45f};
  glm::vec3 lightColor{1.0f};
  glm::vec4 skyTop{0.53f, 0.75f, 0.95f, 1.0f};
  glm::vec4 skyBottom{0.95f, 0.90f, 0.80f, 1.0f};
  // The viewport the scene is drawn in: its lower-left pixel in the screen and its size.
  glm::ivec2 origin{0};
  glm::ivec2 size{1};
};

}  // namespace eng
