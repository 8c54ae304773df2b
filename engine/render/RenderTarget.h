#pragma once

#include <glm/glm.hpp>

namespace eng {

// An off-screen colour picture, with a depth buffer when asked, that a later pass reads: the
// 3D scene (colour and depth, for the depth of field) and the half-size blur steps. Resized
// with the window.
class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the attachments when the size changed; false when the driver refuses them.
  bool Resize(glm::ivec2 size, bool withDepth);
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
