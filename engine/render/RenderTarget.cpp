/*
 * Owns a framebuffer with a colour texture and an optional depth texture. Resize builds all of
 * them or none, Bind directs drawing into them, and later passes read the textures by name. A
 * failed Resize leaves the object empty, so the next call tries again.
 */
#include "engine/render/RenderTarget.h"

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/TextureUpload.h"

namespace eng {
namespace {

unsigned MakeTexture(glm::ivec2 size, GLint internal, GLenum format, GLenum type, GLint filter) {
  unsigned id = 0;
  GL_CHECK(glGenTextures(1, &id));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, id));
  GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, internal, size.x, size.y, 0, format, type, nullptr));
  SetSampling(filter, filter, GL_CLAMP_TO_EDGE);
  return id;
}

}  // namespace

RenderTarget::~RenderTarget() {
  Release();
}

void RenderTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteTextures(1, &depth_);
  // Zeroed names make a second Release harmless and force the next Resize to rebuild.
  fbo_ = color_ = depth_ = 0;
  size_ = {0, 0};
}

bool RenderTarget::Resize(glm::ivec2 size, bool withDepth) {
  // Asking for depth on a target built without it also rebuilds, even at the same size. This early
  // return leaves the framebuffer binding alone, while a rebuild ends with framebuffer 0 bound.
  if (size == size_ && fbo_ && (depth_ != 0) == withDepth) return true;
  Release();
  if (size.x <= 0 || size.y <= 0) return false;
  color_ = MakeTexture(size, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR);
  // Depth is read pixel by pixel: OpenGL ES cannot filter a depth texture.
  if (withDepth) {
    depth_ =
        MakeTexture(size, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST);
  }
  GL_CHECK(glGenFramebuffers(1, &fbo_));
  GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, fbo_));
  GL_CHECK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0));
  if (withDepth) {
    GL_CHECK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0));
  }
  // The status is that of the bound framebuffer, so it is read before unbinding.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Write("an off-screen framebuffer is incomplete; what draws into it is not shown");
    Release();
    return false;
  }
  size_ = size;
  return true;
}

void RenderTarget::Bind() const {
  GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, fbo_));
  // The viewport is not part of the framebuffer's state, so a half-size target needs its own set
  // here.
  GL_CHECK(glViewport(0, 0, size_.x, size_.y));
}

}  // namespace eng
