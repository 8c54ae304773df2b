#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// A value drawn between two constants; a constant has both bounds equal.
struct MinMaxFloat {
  float min = 0.0f;
  float max = 0.0f;
  static MinMaxFloat Constant(float v) { return {v, v}; }
  static MinMaxFloat Range(float a, float b) { return {a, b}; }
  bool isConstant() const { return min == max; }
};

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec4 color{1.0f};
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

// Particles for drawing, simulated at the frame tick in world space: emitted at the object's
// position along its forward direction, spread within a cone, moving at their start speed.
// Live particles sit at the front of a pool sized to maxParticles, so steady emission does not
// allocate.
class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  // Emission per second of game time while emitting.
  float rateOverTime = 10.0f;
  MinMaxFloat startSpeed = MinMaxFloat::Constant(5.0f);
  MinMaxFloat startLifetime = MinMaxFloat::Constant(1.0f);
  MinMaxFloat startSize = MinMaxFloat::Constant(1.0f);
  // Applies to particles emitted from now on; live ones keep theirs.
  glm::vec4 startColor{1.0f};
  // Half-angle of the emission cone, degrees.
  float coneAngle = 25.0f;
  float gravityModifier = 0.0f;
  int maxParticles = 1000;
  // Emission of one cycle, seconds; a looping system starts the next cycle at once.
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);

  void Reflect(FieldVisitor& v) override {
    v("rateOverTime", rateOverTime)("startSpeedMin", startSpeed.min)(
        "startSpeedMax", startSpeed.max)("startLifetimeMin", startLifetime.min)(
        "startLifetimeMax", startLifetime.max)("startColor", startColor)("coneAngle", coneAngle)(
        "maxParticles", maxParticles)("duration", duration)("looping", looping)(
        "playOnAwake", playOnAwake)("isPlaying", playing_)("isEmitting", emitting_)("particleCount",
                                                                                    live_);
  }

  // Starts (or restarts) emission; particles already alive stay.
  void Play();
  // Stops emitting; live particles run out their lifetimes.
  void Stop();
  // Stops and removes every particle.
  void Clear();
  // Emits n particles now, whether playing or not, up to the cap.
  void Emit(int n);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return live_; }
  // maxParticles within the engine's own limit.
  int capacity() const;
  // The live particles, for drawing.
  const Particle* particles() const { return pool_.data(); }
  const Particle& particle(int i) const;  // checked

  // Advances by dt seconds of game time; the frame tick calls it with the frame's time.
  void Simulate(float dt);

  void OnCreate() override;
  void OnEnable() override;
  void Tick() override;

 private:
  void Spawn();
  float Draw(const MinMaxFloat& range);

  std::vector<Particle> pool_;
  int live_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  // Visual randomness has its own generator so particles never shift the game's random draws.
  std::minstd_rand random_{12345u};
};

}  // namespace eng
