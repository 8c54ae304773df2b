/*
 * Draws the sky gradient as one triangle with depth testing and writing off; both stay off for
 * whatever draws next.
 */
#include "engine/render/SkyPass.h"

#include "engine/render/GlApi.h"
#include "engine/render/Shaders.h"

namespace eng {

SkyPass::SkyPass(ShaderTarget target) : program_(shaders::kSky, target) {}

int SkyPass::Draw(const FrameView& view, unsigned emptyVao) {
  if (!program_.Use()) return 0;
  GL_CHECK(glDisable(GL_DEPTH_TEST));
  GL_CHECK(glDepthMask(GL_FALSE));
  program_.Set(shaders::kSkyTop, view.skyTop);
  program_.Set(shaders::kSkyBottom, view.skyBottom);
  // A core profile needs a vertex array bound even without attributes.
  GL_CHECK(glBindVertexArray(emptyVao));
  GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, 3));
  return 1;
}

}  // namespace eng
