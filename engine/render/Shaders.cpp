#include "engine/render/Shaders.h"

#include <array>

// The sources keep to what GLSL 3.30 core and GLSL ES 3.00 share: explicit float literals,
// no implicit conversions, texelFetch on the depth texture (depth is never filtered).

namespace eng::shaders {
namespace {

// One triangle covering the screen, from the vertex id alone.
#define TAPDRIVE_FULL_SCREEN_TRIANGLE \
  "vec2 FullScreen() {\n"             \
  "  return vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));\n}\n"

const char* kSkyVertex = TAPDRIVE_FULL_SCREEN_TRIANGLE R"(
out float vHeight;
void main() {
  vec2 p = FullScreen();
  vHeight = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
})";

const char* kSkyFragment = R"(
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uBottom.rgb, uTop.rgb, clamp(vHeight, 0.0, 1.0)), 1.0);
})";

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUv;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  // Scaled boxes and cylinders need the inverse transpose to keep their normals square.
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vUv = aUv * iUv.xy + iUv.zw;
  vColor = iColor;
  gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
})";

const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec4 uSkyTop;
uniform vec4 uSkyBottom;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 base = vColor;
  if (uTextured != 0) base *= texture(uTexture, vUv);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  // Hemisphere ambient from the sky keeps shaded sides coloured rather than black.
  vec3 ambient = mix(uSkyBottom.rgb, uSkyTop.rgb, n.y * 0.5 + 0.5) * 0.45 + 0.12;
  fragColor = vec4(base.rgb * (ambient + uLightColor * diffuse * 0.7), base.a);
})";

const char* kParticleVertex = R"(
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  // Two triangles from the vertex id, facing the camera in view space.
  const vec2 corners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                  vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
  vCorner = corners[gl_VertexID];
  vColor = iColor;
  vec4 p = uView * vec4(iPositionSize.xyz, 1.0);
  p.xy += vCorner * iPositionSize.w * 0.5;
  gl_Position = uProjection * p;
})";

const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float edge = 1.0 - smoothstep(0.55, 1.0, length(vCorner));
  if (edge <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * edge);
})";

const char* kPostVertex = TAPDRIVE_FULL_SCREEN_TRIANGLE R"(
out vec2 vUv;
void main() {
  vec2 p = FullScreen();
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
})";

// The copy to the screen smooths stair-stepped edges (FXAA): along the local edge direction
// found from the luma of the four diagonal neighbours, unless that would blur past them. The
// neighbours are whole pixels, fetched unfiltered: less for the driver to compile and to run.
const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uColor;
uniform vec2 uTexel;
out vec4 fragColor;
const vec3 toLuma = vec3(0.299, 0.587, 0.114);
vec3 At(vec2 uv) { return texture(uColor, uv).rgb; }
float Luma(ivec2 p, ivec2 last) {
  return dot(texelFetch(uColor, clamp(p, ivec2(0), last), 0).rgb, toLuma);
}
void main() {
  ivec2 last = textureSize(uColor, 0) - 1;
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec3 m = texelFetch(uColor, p, 0).rgb;
  float nw = Luma(p + ivec2(-1, -1), last);
  float ne = Luma(p + ivec2(1, -1), last);
  float sw = Luma(p + ivec2(-1, 1), last);
  float se = Luma(p + ivec2(1, 1), last);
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

// A full-size pixel's blur radius in pixels: a thin-lens circle of confusion from its depth
// (the projection maps view depth z to window depth d = f / (f - n) * (1 - n / z)). uLens is
// the radius at infinite distance; uPlanes the near and far planes.
#define TAPDRIVE_LENS                                                   \
  "uniform sampler2D uColor;\n"                                         \
  "uniform sampler2D uDepth;\n"                                         \
  "uniform vec2 uPlanes;\n"                                             \
  "uniform float uFocus;\n"                                             \
  "uniform float uLens;\n"                                              \
  "uniform float uMaxRadius;\n"                                         \
  "float Radius(ivec2 pixel) {\n"                                       \
  "  float d = texelFetch(uDepth, pixel, 0).r;\n"                       \
  "  float n = uPlanes.x, f = uPlanes.y;\n"                             \
  "  float z = n * f / (f - d * (f - n));\n"                            \
  "  return min(uLens * abs(z - uFocus) / max(z, 1e-4), uMaxRadius);\n" \
  "}\n"

// Half size: the four pixels' mean colour, and the smallest of their radii in alpha (a share
// of the largest radius), so a sharp edge is never spread into the blur around it.
const char* kDofPrepareFragment = TAPDRIVE_LENS R"(
in vec2 vUv;
out vec4 fragColor;
void main() {
  ivec2 last = textureSize(uDepth, 0) - 1;
  ivec2 p = ivec2(gl_FragCoord.xy) * 2;
  float r = min(min(Radius(min(p, last)), Radius(min(p + ivec2(1, 0), last))),
                min(Radius(min(p + ivec2(0, 1), last)), Radius(min(p + ivec2(1, 1), last))));
  fragColor = vec4(texture(uColor, vUv).rgb, r / max(uMaxRadius, 1e-4));
})";

// Along one axis, out to this pixel's radius, Gaussian-weighted (a disc's spread); a sample
// whose own radius does not reach this pixel adds nothing, so sharp things stay put.
const char* kDofBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;        // one half-size pixel along the axis
uniform float uMaxRadius;  // half-size pixels at alpha 1
out vec4 fragColor;
void main() {
  vec4 centre = texture(uSource, vUv);
  float radius = centre.a * uMaxRadius;
  vec3 sum = centre.rgb;
  float weight = 1.0;
  for (int i = 1; i <= 6; ++i) {
    float t = float(i) / 6.0;
    float d = t * radius;
    float g = exp(-2.0 * t * t);
    vec4 a = texture(uSource, vUv + uStep * d);
    vec4 b = texture(uSource, vUv - uStep * d);
    float wa = g * clamp(a.a * uMaxRadius / max(d, 1e-3), 0.0, 1.0);
    float wb = g * clamp(b.a * uMaxRadius / max(d, 1e-3), 0.0, 1.0);
    sum += a.rgb * wa + b.rgb * wb;
    weight += wa + wb;
  }
  fragColor = vec4(sum / weight, centre.a);
})";

// Full size: the sharp scene where the pixel is in focus, the blurred one where it is not.
const char* kDofComposeFragment = TAPDRIVE_LENS R"(
in vec2 vUv;
uniform sampler2D uBlur;
out vec4 fragColor;
void main() {
  float blur = smoothstep(0.5, 2.0, Radius(ivec2(gl_FragCoord.xy)));
  vec3 sharp = texture(uColor, vUv).rgb;
  fragColor = vec4(mix(sharp, texture(uBlur, vUv).rgb, blur), 1.0);
})";

#undef TAPDRIVE_LENS
#undef TAPDRIVE_FULL_SCREEN_TRIANGLE

const char* kInterfaceVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kInterfaceFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

constexpr const char* kSkyUniforms[] = {"uTop", "uBottom"};
constexpr const char* kMeshUniforms[] = {"uViewProjection", "uLightDir", "uLightColor", "uSkyTop",
                                         "uSkyBottom",      "uTextured", "uTexture"};
constexpr const char* kParticleUniforms[] = {"uView", "uProjection"};
constexpr const char* kCopyUniforms[] = {"uColor", "uTexel"};
constexpr const char* kPrepareUniforms[] = {"uColor", "uDepth", "uPlanes",
                                            "uFocus", "uLens",  "uMaxRadius"};
constexpr const char* kBlurUniforms[] = {"uSource", "uStep", "uMaxRadius"};
constexpr const char* kComposeUniforms[] = {"uColor", "uDepth",     "uPlanes", "uFocus",
                                            "uLens",  "uMaxRadius", "uBlur"};
constexpr const char* kInterfaceUniforms[] = {"uScreen", "uAtlas"};

}  // namespace

const ShaderSource kSky{"sky", kSkyVertex, kSkyFragment, kSkyUniforms};
const ShaderSource kMesh{"mesh", kMeshVertex, kMeshFragment, kMeshUniforms};
const ShaderSource kParticles{"particles", kParticleVertex, kParticleFragment, kParticleUniforms};
const ShaderSource kCopy{"copy", kPostVertex, kCopyFragment, kCopyUniforms};
const ShaderSource kDofPrepare{"depth of field: prepare", kPostVertex, kDofPrepareFragment,
                               kPrepareUniforms};
const ShaderSource kDofBlur{"depth of field: blur", kPostVertex, kDofBlurFragment, kBlurUniforms};
const ShaderSource kDofCompose{"depth of field: compose", kPostVertex, kDofComposeFragment,
                               kComposeUniforms};
const ShaderSource kInterface{"interface", kInterfaceVertex, kInterfaceFragment,
                              kInterfaceUniforms};

std::span<const ShaderSource* const> All() {
  static const std::array<const ShaderSource*, 8> all{
      &kSky, &kCopy, &kDofPrepare, &kDofBlur, &kDofCompose, &kMesh, &kParticles, &kInterface};
  return all;
}

}  // namespace eng::shaders
