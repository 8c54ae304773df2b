/*
 * Emits and moves particles kept in a pool whose first live_ entries are the living ones. Each
 * Tick passes the frame time to Simulate, which ages, removes and moves the existing particles
 * before it emits new ones, so a new particle first moves in the following step. Play, Stop and
 * Clear only set state that the next Simulate acts on.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Checked.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {

// Copies the settings only: the copy gets its own empty pool, random generator and play state.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentOf<ParticleSystem>(other),
      rateOverTime(other.rateOverTime),
      startSpeed(other.startSpeed),
      startLifetime(other.startLifetime),
      startSize(other.startSize),
      startColor(other.startColor),
      coneAngle(other.coneAngle),
      gravityModifier(other.gravityModifier),
      maxParticles(other.maxParticles),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake) {}

namespace {

// However many a field asks for: the pool is allocated whole.
constexpr int kParticleLimit = 100000;

}  // namespace

int ParticleSystem::capacity() const {
  return std::clamp(maxParticles, 0, kParticleLimit);
}

void ParticleSystem::OnCreate() {
  pool_.resize(static_cast<size_t>(capacity()));
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) {
    Clear();
    Play();
  }
}

// Restarts the cycle but keeps particles still alive; OnEnable calls Clear first to begin empty.
void ParticleSystem::Play() {
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.0f;
  emitCarry_ = 0.0f;
}

void ParticleSystem::Stop() {
  emitting_ = false;
}

void ParticleSystem::Clear() {
  live_ = 0;
}

const Particle& ParticleSystem::particle(int i) const {
  if (i < 0 || i >= live_)
    ThrowOutOfRange(i < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(i),
                    static_cast<size_t>(live_));
  return pool_[static_cast<size_t>(i)];
}

float ParticleSystem::Draw(const MinMaxFloat& range) {
  // A fixed value uses up no random number.
  if (range.min == range.max) return range.min;
  const float u = std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
  return range.min + (range.max - range.min) * u;
}

void ParticleSystem::Spawn() {
  const size_t cap = static_cast<size_t>(capacity());
  // Must come before the reference below is taken, since a resize can move the pool.
  if (pool_.size() < cap) pool_.resize(cap);  // the cap was raised
  if (static_cast<size_t>(live_) >= cap) return;
  Particle& p = pool_[static_cast<size_t>(live_++)];
  // A direction inside the cone around the object's forward axis.
  const float maxAngle = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
  const float u = std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
  const float spin = std::uniform_real_distribution<float>(0.0f, 6.2831853f)(random_);
  // Drawing the cosine evenly spreads directions evenly over the cone's solid angle. At coneAngle
  // 90, u = 0.5 gives acos(0.5), 60 degrees.
  const float tilt = std::acos(1.0f - u * (1.0f - std::cos(maxAngle)));
  const glm::vec3 local(std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin),
                        std::cos(tilt));
  p.position = transform().position();
  p.velocity = transform().TransformDirection(local) * Draw(startSpeed);
  p.color = startColor;
  p.size = Draw(startSize);
  p.age = 0.0f;
  p.lifetime = std::max(Draw(startLifetime), 0.0f);
}

void ParticleSystem::Emit(int n) {
  const int room = std::max(capacity() - live_, 0);
  for (int i = 0; i < std::min(n, room); ++i)
    Spawn();
}

void ParticleSystem::Simulate(float dt) {
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
  for (int i = 0; i < live_;) {
    Particle& p = pool_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Swap the last live particle in; order does not matter for drawing.
      p = pool_[static_cast<size_t>(--live_)];
      // i stays put, because the particle swapped in has not been aged yet.
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!emitting_) return;
  float emitTime = dt;
  if (!looping) {
    // A one-shot emits only for what is left of its duration: at 0.95 of 1 second, a 0.1 step
    // emits for 0.05.
    emitTime = std::min(dt, std::max(duration - cycleTime_, 0.0f));
  }
  cycleTime_ += dt;
  const float rate = std::isfinite(rateOverTime) ? std::max(rateOverTime, 0.0f) : 0.0f;
  emitCarry_ += rate * emitTime;
  // A long frame or a huge rate fills the pool and no more, so the count stays an int.
  const int room = std::max(capacity() - live_, 0);
  int n = room;
  // Compared as floats first, so a huge or infinite carry never reaches the int cast.
  if (emitCarry_ < static_cast<float>(room) + 1.0f) {
    n = static_cast<int>(std::floor(emitCarry_));
  }
  // Only the fraction carries over: at rate 50 and steps of 0.03, 1.5 emits 1 and keeps 0.5, then
  // 2.0 emits 2. Whole particles that found no room are dropped.
  emitCarry_ = std::isfinite(emitCarry_) ? emitCarry_ - std::floor(emitCarry_) : 0.0f;
  Emit(n);
  if (!looping && cycleTime_ >= duration) {
    emitting_ = false;
    playing_ = live_ > 0;
  }
  if (looping && duration > 0.0f) cycleTime_ = std::fmod(cycleTime_, duration);
}

void ParticleSystem::Tick() {
  Simulate(world().time().deltaTime);
  // After Stop, the system counts as playing until its last particle dies.
  if (!emitting_ && live_ == 0) playing_ = false;
}

}  // namespace eng
