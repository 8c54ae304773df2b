#include "engine/render/PostPass.h"

#include <algorithm>

#include "engine/render/GlApi.h"

namespace eng {
namespace {

// Film height the focal length refers to, metres.
constexpr float kSensorHeight = 0.024f;
// A true-to-film blur of a 50 mm lens is a pixel or two on a phone-sized screen; the blur is
// widened so a background blur reads as one, and capped so it stays a soft blur.
constexpr float kBlurGain = 6.0f;
constexpr float kMaxRadiusPerHeight = 1.0f / 80.0f;

glm::vec2 Texel(glm::ivec2 size) {
  return 1.0f / glm::vec2(size);
}

void BindTexture(int unit, unsigned texture) {
  GL_CHECK(glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit)));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
}

}  // namespace

PostPass::PostPass(ShaderTarget target)
    : copy_(shaders::kCopy, target),
      prepare_(shaders::kDofPrepare, target),
      blur_(shaders::kDofBlur, target),
      compose_(shaders::kDofCompose, target) {}

int PostPass::Draw(const RenderTarget& scene, const FrameView& view, const DepthOfField* dof,
                   unsigned emptyVao) {
  GLint screen = 0;
  GL_CHECK(glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screen));
  GL_CHECK(glDisable(GL_DEPTH_TEST));
  GL_CHECK(glDisable(GL_BLEND));
  GL_CHECK(glBindVertexArray(emptyVao));
  if (dof && dof->enabled) {
    if (Blur(scene, view, *dof, static_cast<unsigned>(screen))) return 4;
    // A blur that cannot be had leaves the picture sharp.
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(screen)));
    GL_CHECK(glViewport(view.origin.x, view.origin.y, view.size.x, view.size.y));
  }
  return Copy(scene);
}

int PostPass::Copy(const RenderTarget& scene) {
  if (!copy_.Use()) return 0;
  BindTexture(0, scene.colorTexture());
  copy_.Set(shaders::kCopyColor, 0);
  copy_.Set(shaders::kCopyTexel, Texel(scene.size()));
  GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, 3));
  return 1;
}

void PostPass::SetLens(ShaderProgram& p, const FrameView& view, const DepthOfField& dof) const {
  const float f = std::max(dof.focalLength, 1.0f) / 1000.0f;
  const float focus = std::max(dof.focusDistance, f * 1.01f + 1e-3f);
  const float aperture = std::max(dof.aperture, 0.1f);
  // Thin lens: blur diameter on film = f^2 / (N (s - f)) * |z - s| / z; to pixels, halved to a
  // radius.
  const float lens = f * f / (aperture * (focus - f)) / kSensorHeight *
                     static_cast<float>(view.size.y) * 0.5f * kBlurGain;
  p.Set(shaders::kLensColor, 0);
  p.Set(shaders::kLensDepth, 1);
  p.Set(shaders::kLensPlanes, glm::vec2(view.nearPlane, view.farPlane));
  p.Set(shaders::kLensFocus, focus);
  p.Set(shaders::kLensScale, lens);
  p.Set(shaders::kLensMax, static_cast<float>(view.size.y) * kMaxRadiusPerHeight);
}

bool PostPass::Blur(const RenderTarget& scene, const FrameView& view, const DepthOfField& dof,
                    unsigned screen) {
  const glm::ivec2 halfSize = (scene.size() + 1) / 2;
  for (RenderTarget& t : half_) {
    if (!t.Resize(halfSize, false)) return false;
  }
  // Half size: colour and radius.
  half_[0].Bind();
  if (!prepare_.Use()) return false;
  SetLens(prepare_, view, dof);
  BindTexture(1, scene.depthTexture());
  BindTexture(0, scene.colorTexture());
  GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, 3));

  // Across into the second picture, then down back into the first.
  if (!blur_.Use()) return false;
  blur_.Set(shaders::kBlurSource, 0);
  blur_.Set(shaders::kBlurMax, static_cast<float>(view.size.y) * kMaxRadiusPerHeight * 0.5f);
  const glm::vec2 texel = Texel(halfSize);
  half_[1].Bind();
  BindTexture(0, half_[0].colorTexture());
  blur_.Set(shaders::kBlurStep, glm::vec2(texel.x, 0.0f));
  GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, 3));
  half_[0].Bind();
  BindTexture(0, half_[1].colorTexture());
  blur_.Set(shaders::kBlurStep, glm::vec2(0.0f, texel.y));
  GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, 3));

  GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, screen));
  GL_CHECK(glViewport(view.origin.x, view.origin.y, view.size.x, view.size.y));
  if (!compose_.Use()) return false;
  SetLens(compose_, view, dof);
  compose_.Set(shaders::kComposeBlur, 2);
  BindTexture(2, half_[0].colorTexture());
  BindTexture(1, scene.depthTexture());
  BindTexture(0, scene.colorTexture());
  GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, 3));
  return true;
}

}  // namespace eng
