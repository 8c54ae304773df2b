/*
 * Owns one framebuffer with a colour and a depth texture of the same size. Resize must succeed
 * before Bind is of use: it drops the old objects through Release, builds new ones and records the
 * size that Bind turns into the viewport.
 */
#include "engine/render/SceneTarget.h"

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace eng {

SceneTarget::~SceneTarget() {
  Release();
}

void SceneTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteTextures(1, &depth_);
  // Zeroed names make a second Release harmless, as when the destructor runs after a failed
  // Resize.
  fbo_ = color_ = depth_ = 0;
  size_ = {0, 0};
}

bool SceneTarget::Resize(glm::ivec2 size) {
  // Without the fbo_ test, a first Resize to {0, 0} would match the initial size_ and report
  // success with nothing created.
  if (size == size_ && fbo_) return true;
  Release();
  if (size.x <= 0 || size.y <= 0) return false;
  auto texture = [&](unsigned& id, GLint internal, GLenum format, GLenum type) {
    GL_CHECK(glGenTextures(1, &id));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, id));
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, internal, size.x, size.y, 0, format, type, nullptr));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
  };
  texture(color_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  texture(depth_, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
  GL_CHECK(glGenFramebuffers(1, &fbo_));
  GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, fbo_));
  GL_CHECK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0));
  GL_CHECK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0));
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Unbound before the status is judged, so the failure path leaves the default framebuffer
  // current too.
  GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Write("the scene framebuffer is incomplete; the 3D scene is not drawn");
    Release();
    return false;
  }
  size_ = size;
  return true;
}

void SceneTarget::Bind() const {
  GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, fbo_));
  GL_CHECK(glViewport(0, 0, size_.x, size_.y));
}

}  // namespace eng
