#include "engine/render/PostPass.h"

#include <algorithm>

#include "engine/render/GlApi.h"

namespace eng {
namespace {

const char* kVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
})";

// The copy to the screen smooths stair-stepped edges (FXAA): along the local edge direction
// found from the luma of the four diagonal neighbours, unless that would blur past them.
const char* kCopy = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uColor;
uniform vec2 uTexel;
out vec4 fragColor;
vec3 At(vec2 uv) { return texture(uColor, uv).rgb; }
void main() {
  const vec3 toLuma = vec3(0.299, 0.587, 0.114);
  vec3 m = At(vUv);
  float nw = dot(At(vUv + vec2(-1.0, -1.0) * uTexel), toLuma);
  float ne = dot(At(vUv + vec2(1.0, -1.0) * uTexel), toLuma);
  float sw = dot(At(vUv + vec2(-1.0, 1.0) * uTexel), toLuma);
  float se = dot(At(vUv + vec2(1.0, 1.0) * uTexel), toLuma);
  float lm = dot(m, toLuma);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.03, hi * 0.125)) {
    fragColor = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (At(vUv - dir / 6.0) + At(vUv + dir / 6.0));
  vec3 b = a * 0.5 + 0.25 * (At(vUv - dir * 0.5) + At(vUv + dir * 0.5));
  float lb = dot(b, toLuma);
  fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

const char* kBlur = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform vec2 uTexel;
uniform vec2 uPlanes;  // near, far
uniform float uFocus;
uniform float uLens;   // circle-of-confusion pixels at infinite distance
uniform float uMaxRadius;
out vec4 fragColor;

float ViewDepth(vec2 uv) {
  // The projection maps view depth z to window depth d = f / (f - n) * (1 - n / z).
  float d = texture(uDepth, uv).r;
  float n = uPlanes.x, f = uPlanes.y;
  return n * f / (f - d * (f - n));
}

float Radius(float z) {
  return min(uLens * abs(z - uFocus) / max(z, 1e-4), uMaxRadius);
}

void main() {
  float radius = Radius(ViewDepth(vUv));
  vec3 sum = texture(uColor, vUv).rgb;
  float weight = 1.0;
  // Three rings of a golden-angle spiral; a sample nearer and sharper than the centre does
  // not bleed a sharp foreground into the blur around it.
  for (int i = 1; i <= 24; ++i) {
    float r = sqrt(float(i) / 24.0) * radius;
    float a = float(i) * 2.39996;
    vec2 uv = vUv + vec2(cos(a), sin(a)) * r * uTexel;
    float sampleRadius = Radius(ViewDepth(uv));
    float w = clamp(sampleRadius / max(r, 1e-3), 0.0, 1.0);
    sum += texture(uColor, uv).rgb * w;
    weight += w;
  }
  fragColor = vec4(sum / weight, 1.0);
})";

// Film height the focal length refers to, metres.
constexpr float kSensorHeight = 0.024f;
// A true-to-film blur of a 50 mm lens is a pixel or two on a phone-sized screen; the blur is
// widened so a background blur reads as one, and capped so it stays a soft blur.
constexpr float kBlurGain = 6.0f;
constexpr float kMaxRadiusPerHeight = 1.0f / 80.0f;

}  // namespace

bool PostPass::Init() {
  if (!copy_.Build("copy", kVertex, kCopy) || !blur_.Build("depth of field", kVertex, kBlur)) {
    return false;
  }
  copyColor_ = copy_.Uniform("uColor");
  copyTexel_ = copy_.Uniform("uTexel");
  color_ = blur_.Uniform("uColor");
  depth_ = blur_.Uniform("uDepth");
  texel_ = blur_.Uniform("uTexel");
  planes_ = blur_.Uniform("uPlanes");
  focus_ = blur_.Uniform("uFocus");
  lens_ = blur_.Uniform("uLens");
  maxRadius_ = blur_.Uniform("uMaxRadius");
  return true;
}

int PostPass::Draw(const SceneTarget& scene, const FrameView& view, const DepthOfField* dof,
                   unsigned emptyVao) {
  GL_CHECK(glDisable(GL_DEPTH_TEST));
  GL_CHECK(glDisable(GL_BLEND));
  GL_CHECK(glBindVertexArray(emptyVao));
  GL_CHECK(glActiveTexture(GL_TEXTURE0));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, scene.colorTexture()));
  if (dof && dof->enabled && blur_.valid()) {
    const float f = std::max(dof->focalLength, 1.0f) / 1000.0f;
    const float focus = std::max(dof->focusDistance, f * 1.01f + 1e-3f);
    const float aperture = std::max(dof->aperture, 0.1f);
    // Thin lens: blur diameter on film = f^2 / (N (s - f)) * |z - s| / z; to pixels, halved
    // to a radius.
    const float lens = f * f / (aperture * (focus - f)) / kSensorHeight *
                       static_cast<float>(view.size.y) * 0.5f * kBlurGain;
    blur_.Use();
    blur_.Set(color_, 0);
    blur_.Set(depth_, 1);
    blur_.Set(texel_, glm::vec2(1.0f / static_cast<float>(scene.size().x),
                                1.0f / static_cast<float>(scene.size().y)));
    blur_.Set(planes_, glm::vec2(view.nearPlane, view.farPlane));
    blur_.Set(focus_, focus);
    blur_.Set(lens_, lens);
    blur_.Set(maxRadius_, static_cast<float>(view.size.y) * kMaxRadiusPerHeight);
    GL_CHECK(glActiveTexture(GL_TEXTURE1));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, scene.depthTexture()));
    GL_CHECK(glActiveTexture(GL_TEXTURE0));
  } else {
    if (!copy_.valid()) return 0;
    copy_.Use();
    copy_.Set(copyColor_, 0);
    copy_.Set(copyTexel_, glm::vec2(1.0f / static_cast<float>(scene.size().x),
                                    1.0f / static_cast<float>(scene.size().y)));
  }
  GL_CHECK(glDrawArrays(GL_TRIANGLES, 0, 3));
  return 1;
}

}  // namespace eng
