#pragma once

#include <glm/glm.hpp>

namespace eng {

// The off-screen colour and depth the 3D scene draws into, so the depth-of-field pass can
// read both; resized with the window.
class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // (Re)creates the attachments when the size changed; false when the driver refuses them.
  bool Resize(glm::ivec2 size);
  void Bind() const;
  glm::ivec2 size() const { return size_; }
  unsigned colorTexture() const { return color_; }
  unsigned depthTexture() const { return depth_; }
  unsigned framebuffer() const { return fbo_; }

 private:
  void Release();

  glm::ivec2 size_{0};
  unsigned fbo_ = 0;
  unsigned color_ = 0;
  unsigned depth_ = 0;
};

}  // namespace eng
