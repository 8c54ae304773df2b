#include "engine/render/SkyPass.h"

#include "engine/render/GlApi.h"

namespace eng {
namespace {

const char* kVertex = R"(#version 330 core
out float vHeight;
void main() {
  // One triangle covering the screen, from the vertex id alone.
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vHeight = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
})";

const char* kFragment = R"(#version 330 core
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uBottom.rgb, uTop.rgb, clamp(vHeight, 0.0, 1.0)), 1.0);
})";

}  // namespace

bool SkyPass::Init() {
  if (!program_.Build("sky", kVertex, kFragment)) return false;
  top_ = program_.Uniform("uTop");
  bottom_ = program_.Uniform("uBottom");
  return true;
}

int SkyPass::Draw(const FrameView& view, unsigned emptyVao) {
  if (!program_.valid()) return 0;
  GL_CHECK(glDisable(GL_DEPTH_TEST));
  GL_CHECK(glDepthMask(GL_FALSE));
  program_.Use();
  program_.Set(top_, view.skyTop);
  program_.Set(bottom_, view.skyBottom);
  GL_CHECK(glBindVertexArray(emptyVao));
  GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, 3));
  return 1;
}

}  // namespace eng
