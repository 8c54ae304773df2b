/*
 * Gathers particles from any number of systems into one float array and draws them as instances
 * with a single call. Init must run once with a current GL context; then each frame goes Begin,
 * Add per system, Draw. Draw copies the array into a buffer that only grows, and leaves blending
 * off and depth writes on for whatever is drawn next.
 */
#include "engine/render/ParticlePass.h"

#include <algorithm>

#include "engine/render/GlApi.h"
#include "engine/render/Shaders.h"

namespace eng {
namespace {

// Floats per instance: position and size, then colour. particleCount() in the header divides by a
// literal 8, so the two must change together.
constexpr int kFloats = 8;

}  // namespace

ParticlePass::~ParticlePass() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

ParticlePass::ParticlePass(ShaderTarget target) : program_(shaders::kParticles, target) {}

void ParticlePass::Init() {
  GL_CHECK(glGenVertexArrays(1, &vao_));
  GL_CHECK(glBindVertexArray(vao_));
  GL_CHECK(glGenBuffers(1, &buffer_));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, buffer_));
  const auto stride = static_cast<GLsizei>(kFloats * sizeof(float));
  GL_CHECK(glEnableVertexAttribArray(0));
  // The pointer call records the buffer bound at that moment in the vertex array, so the buffer is
  // bound first.
  GL_CHECK(glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr));
  GL_CHECK(glVertexAttribDivisor(0, 1));
  GL_CHECK(glEnableVertexAttribArray(1));
  GL_CHECK(glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(4 * sizeof(float))));
  GL_CHECK(glVertexAttribDivisor(1, 1));
  GL_CHECK(glBindVertexArray(0));
  instances_.reserve(4096 * kFloats);
}

void ParticlePass::Add(const ParticleSystem& system) {
  const Particle* p = system.particles();
  for (int i = 0; i < system.particleCount(); ++i) {
    const Particle& q = p[i];
    const float life = q.lifetime > 0.0f ? q.age / q.lifetime : 1.0f;
    // At 0.5 of its life 1.5 clamps to 1; at 0.9 the alpha is scaled by 0.3. A lifetime of zero or
    // less counts as finished and gives 0.
    const float fade = std::clamp((1.0f - life) * 3.0f, 0.0f, 1.0f);
    instances_.insert(instances_.end(), {q.position.x, q.position.y, q.position.z, q.size,
                                         q.color.r, q.color.g, q.color.b, q.color.a * fade});
  }
}

int ParticlePass::Draw(const FrameView& view) {
  if (instances_.empty() || !program_.Use()) return 0;
  GL_CHECK(glBindVertexArray(vao_));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, buffer_));
  const size_t bytes = instances_.size() * sizeof(float);
  if (bytes > capacity_) {
    // At least doubling keeps reallocations rare: with 32000 bytes held, a need for 35200
    // allocates 64000.
    capacity_ = std::max(bytes, capacity_ * 2);
    GL_CHECK(
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW));
  }
  GL_CHECK(glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data()));
  program_.Set(shaders::kParticleView, view.view);
  program_.Set(shaders::kParticleProjection, view.projection);
  GL_CHECK(glEnable(GL_DEPTH_TEST));
  GL_CHECK(glDepthMask(GL_FALSE));
  GL_CHECK(glEnable(GL_BLEND));
  GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
  GL_CHECK(glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particleCount())));
  GL_CHECK(glDisable(GL_BLEND));
  // glClear obeys the depth mask, so leaving it off would keep this frame's depth into the next.
  GL_CHECK(glDepthMask(GL_TRUE));
  GL_CHECK(glBindVertexArray(0));
  return 1;
}

}  // namespace eng
