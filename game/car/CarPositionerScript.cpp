/*
 * Drives the car between two markers on the track. A counted tap refills the cooldown and, unless
 * the car is idle, sends it toward maxTarget; when the cooldown has run out, the state falls back
 * to goMin and the car heads for minTarget. Each tick goes in order through distance label, tap,
 * cooldown, movement and the cap on z. Body tilt, rotator speed, dust and nitro switch between a
 * fast and a slow setting along with this. With autoClickEnabled set, taps and cooldown are
 * skipped, and the state changes only from outside.
 */
#include "game/car/CarPositionerScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/car/NitroController.h"
#include "game/car/Rotator.h"
#include "game/car/TapCheck.h"
#include "game/flow/SavedState.h"
#include "game/flow/Tags.h"

namespace game {
namespace {

constexpr float kFinishOffset = 7.5f;
const glm::vec3 kBodyTiltForward{-5.0f, 0.0f, 0.0f};

// Returns the target itself once it is within one step, so the car lands on it instead of swinging
// around it. The test for 0 keeps the division below defined.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
  const glm::vec3 d = to - from;
  const float dist = glm::length(d);
  if (dist <= maxStep || dist == 0.0f) return to;
  return from + d / dist * maxStep;
}

void SetDust(eng::List<eng::Ptr<eng::ParticleSystem>>& systems, float rate, float minSpeed,
             float maxSpeed) {
  for (auto& ps : systems) {
    ps->rateOverTime = rate;
    ps->startSpeed = eng::MinMaxFloat::Range(minSpeed, maxSpeed);
  }
}

}  // namespace

void CarPositionerScript::Reflect(eng::FieldVisitor& v) {
  v("minTarget", minTarget)("maxTarget", maxTarget)("goBackSpeed", goBackSpeed)(
      "goForwardSpeed", goForwardSpeed)("cooldTime", cooldTime)("cooldTimeRef", cooldTimeRef)(
      "rotators", rotators)("wheelsTurnSpeedSlow", wheelsTurnSpeedSlow)(
      "wheelsTurnSpeedFast", wheelsTurnSpeedFast)("body", body)("bodyRotRef", bodyRotRef)(
      "rotSpeedUp", rotSpeedUp)("rotSpeedDown", rotSpeedDown)("nitro", nitro)(
      "clickerArea", clickerArea)("wheelParticles", wheelParticles)(
      "wheelparticlesMinimized", wheelparticlesMinimized)("distanceText", distanceText)(
      "finish", finish)("autoClickEnabled", autoClickEnabled)("maxZDistance", maxZDistance)(
      "carMoveState", carMoveState);
}

void CarPositionerScript::OnFirstFrame() {
  finish = world().FindWithTag(tag::kFinish);
  maxZDistance = Read(world().store(), saved::obstacledMaxPos, object().name());
  SetWheelParticlesMin();
}

void CarPositionerScript::Tick() {
  const float dt = world().time().deltaTime;

  // The label reaches 0 while the car is still 7.5 units from the finish object: a distance of 20
  // shows as 12.5.
  const float distance =
      glm::distance(transform().position(), finish->transform().position()) - kFinishOffset;
  distanceText->text = eng::FormatFixed2(distance) + " m";

  if (carMoveState != CarMoveState::stop && !autoClickEnabled &&
      IsCountedTap(world(), clickerArea)) {
    CountedTap();
  }

  if (carMoveState != CarMoveState::idle) {
    if (!autoClickEnabled) {
      // The frame that uses up the cooldown still moves in the old state. EndCooldown runs on the
      // next one and sets a negative remainder to 0.
      if (cooldTime > 0.0f) {
        cooldTime -= dt;
      } else {
        EndCooldown();
      }
    }
    Move(dt);
  }

  // The cap comes after the movement, so it holds even when maxTarget lies further out.
  const glm::vec3 p = transform().localPosition();
  if (p.z > maxZDistance) transform().SetLocalPosition({p.x, p.y, maxZDistance});
}

void CarPositionerScript::CountedTap() {
  cooldTime = cooldTimeRef;
  // An idle car answers a tap with its look only; a tap does not set it moving.
  if (carMoveState != CarMoveState::idle) {
    carMoveState = CarMoveState::goMax;
    SetWheelParticlesMax();
  }
  if (nitro) nitro->SetMax();
  bodyRotRef->transform().SetLocalEulerAngles(kBodyTiltForward);
  SetRotatorSpeed(wheelsTurnSpeedFast);
}

// Runs on every frame while the cooldown stays at 0.
void CarPositionerScript::EndCooldown() {
  cooldTime = 0.0f;
  // A stopped car stays stopped when the cooldown ends; only its look goes back to slow.
  if (carMoveState != CarMoveState::stop) carMoveState = CarMoveState::goMin;
  SetWheelParticlesMin();
  if (nitro) nitro->SetMin();
  bodyRotRef->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  SetRotatorSpeed(wheelsTurnSpeedSlow);
}

void CarPositionerScript::Move(float dt) {
  eng::Transform& car = transform();
  // Local z only picks the speed. The step itself is taken in world space, on all three axes.
  const float z = car.localPosition().z;
  float rotFraction = 0.0f;
  if (carMoveState == CarMoveState::goMax) {
    eng::Transform& target = maxTarget->transform();
    const float targetZ = target.localPosition().z;
    // The marker can lie behind the car, for example after the reach has shrunk; the car then
    // drives back at goBackSpeed.
    float step = goBackSpeed * dt;
    if (z <= targetZ) {
      // Eases out: fast while far, a creep over the last half unit.
      const float f = std::clamp(std::abs(z - targetZ) * 0.2f, 0.1f, 5.0f);
      // At 10 units the factor is 2, beyond 25 it is held at 5, and under half a unit it stays at
      // 0.1 so that the car still arrives.
      step = f * goForwardSpeed * dt;
    }
    car.SetPosition(MoveTowards(car.position(), target.position(), step));
    rotFraction = rotSpeedUp * dt;
  } else if (carMoveState == CarMoveState::goMin) {
    eng::Transform& target = minTarget->transform();
    const float step = (z > target.localPosition().z ? goBackSpeed : goForwardSpeed) * dt;
    car.SetPosition(MoveTowards(car.position(), target.position(), step));
    rotFraction = rotSpeedDown * dt;
  } else {
    return;
  }
  eng::Transform& b = body->transform();
  // The fraction applies to what is left of the turn, so the body eases into its tilt; the clamp
  // keeps a long frame from turning past it.
  b.SetLocalRotation(glm::slerp(b.localRotation(), bodyRotRef->transform().localRotation(),
                                std::clamp(rotFraction, 0.0f, 1.0f)));
}

void CarPositionerScript::AutoClick() {
  if (nitro) nitro->SetMax();
  bodyRotRef->transform().SetLocalEulerAngles(kBodyTiltForward);
  SetWheelParticlesMax();
  SetRotatorSpeed(wheelsTurnSpeedFast);
}

void CarPositionerScript::SetWheelParticlesMin() {
  // EndCooldown asks for this on each frame, so the flag limits the rewriting of the particle
  // systems to real changes.
  if (wheelparticlesMinimized) return;
  SetDust(wheelParticles, 6.0f, 2.0f, 4.0f);
  wheelparticlesMinimized = true;
}

void CarPositionerScript::SetWheelParticlesMax() {
  if (!wheelparticlesMinimized) return;
  SetDust(wheelParticles, 30.0f, 6.0f, 12.0f);
  wheelparticlesMinimized = false;
}

void CarPositionerScript::SetStateToMin() {
  carMoveState = CarMoveState::goMin;
}

void CarPositionerScript::SetRotatorSpeed(const glm::vec3& speed) {
  for (auto& r : rotators)
    r->speed = speed;
}

}  // namespace game
