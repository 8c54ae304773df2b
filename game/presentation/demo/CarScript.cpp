/*
 * Each tick turns keys and on-screen controls into motor torque, braking and steering, then sets
 * the engine's pitch from the speed and puffs smoke at slipping wheels. The speed read from rb
 * both limits the motor and picks the gear, while currentGear and currentGearPerc carry over from
 * frame to frame. The first-frame hook has to run before a tick, since it makes the smoke emitters
 * the skid check uses. Entry i of WCs and of Wheels must be the same wheel, steered ones first.
 */
#include "game/presentation/demo/CarScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {
namespace {

// Where v lies between a and b, as 0 at or below a and 1 at or above b.
float InverseLerp(float a, float b, float v) {
  // An empty range would divide by zero, so it becomes a step at a.
  if (a == b) return v >= b ? 1.0f : 0.0f;
  return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

}  // namespace

void CarScript::Reflect(eng::FieldVisitor& v) {
  v("WCs", WCs)("Wheels", Wheels)("brakeLight", brakeLight)("t_CenterOfMass", t_CenterOfMass)(
      "maxSteerAngle", maxSteerAngle)("maxBrakeTorque", maxBrakeTorque)("highAccel", highAccel)(
      "torque", torque)("r_Rigidbody", r_Rigidbody)("rb", rb)("gearLength", gearLength)(
      "lowPitch", lowPitch)("highPitch", highPitch)("numGears", numGears)("rpm", rpm)(
      "currentGear", currentGear)("currentGearPerc", currentGearPerc)("maxSpeed", maxSpeed)(
      "skidTrailTemplate", skidTrailTemplate)("skidTrails", skidTrails)(
      "smokeTemplate", smokeTemplate)("skidSmoke", skidSmoke)("touch", touch)("position", position);
}

// Reads rb, which OnFirstFrame does not fill in as it does r_Rigidbody, so it must be bound
// beforehand. Being a length, it counts reversing as speed too: velocity 20 with gearLength 3
// gives 60.
float CarScript::currentSpeed() const {
  return glm::length(rb->velocity) * gearLength;
}

void CarScript::OnFirstFrame() {
  for (int i = 0; i < kWheels; ++i) {
    eng::SceneObject& smoke = world().Instantiate(smokeTemplate->object());
    skidSmoke[i] = smoke.GetComponent<eng::ParticleSystem>();
    skidSmoke[i]->Stop();
  }
  r_Rigidbody = object().GetComponent<eng::Rigidbody>();
  r_Rigidbody->centerOfMass = t_CenterOfMass->transform().localPosition();
  brakeLight->SetActive(false);
}

void CarScript::Tick() {
  const eng::Input& input = eng::Deref(world().GetSystem<eng::Input>(), "Input");
  TouchControls* fingers = touch.get();
  auto axis = [&](const char* name) {
    const float key = input.GetAxis(name);
    const float finger = fingers ? fingers->GetAxis(name) : 0.0f;
    // The stronger push wins and a tie goes to the key: key 0.4 with finger -1 gives -1.
    return std::fabs(finger) > std::fabs(key) ? finger : key;
  };
  Go(axis("Vertical"), axis("Horizontal"), axis("Jump"));
  position = transform().position();
  CalculateEngineSound();
  CheckForSkid();
}

void CarScript::Go(float accel, float steer, float brake) {
  accel = std::clamp(accel, -1.0f, 1.0f);
  steer = std::clamp(steer, -1.0f, 1.0f);
  brake = std::clamp(brake, 0.0f, 1.0f);
  brakeLight->SetActive(brake * maxBrakeTorque != 0.0f);
  // From maxSpeed on the motor gives nothing in either direction, until the speed drops below it
  // again.
  const float motor = currentSpeed() < maxSpeed ? accel * torque : 0.0f;
  for (int i = 0; i < kWheels; ++i) {
    eng::WheelCollider& wheel = *WCs[i];
    wheel.motorTorque = motor;
    wheel.brakeTorque = brake * maxBrakeTorque;
    if (i < kSteeredWheels) wheel.steerAngle = steer * maxSteerAngle;
    glm::vec3 position;
    glm::quat rotation;
    wheel.GetWorldPose(position, rotation);
    eng::Transform& model = Wheels[i]->transform();
    model.SetPosition(position);
    model.SetLocalRotation(rotation);
  }
}

// With five gears, gear 1 spans 0.2 to 0.4 of maxSpeed. At 60 of 200, s is 0.3 and f is 0.5, so
// rpm settles at 0.2 + 0.8 * 0.5 = 0.6; pitches 1 and 6 then give 4, scaled to 1.
void CarScript::CalculateEngineSound() {
  const float s = std::fabs(currentSpeed() / maxSpeed);
  const int g = currentGear;
  const float low = static_cast<float>(g) / static_cast<float>(numGears);
  const float high = static_cast<float>(g + 1) / static_cast<float>(numGears);
  // 1. Where the speed stands within the current gear.
  const float f = InverseLerp(low, high, s);
  // 2. Eased toward it, so a shift glides.
  currentGearPerc +=
      (f - currentGearPerc) * std::min(1.0f, kGearSmoothing * world().time().deltaTime);
  // 3. The revs run from the gear's floor to the top.
  rpm = low + (1.0f - low) * currentGearPerc;
  // 4. One shift a frame at most, both limits taken from the gear the frame began in.
  if (g > 0 && s < low) currentGear -= 1;
  if (s > high && currentGear < numGears - 1) currentGear += 1;
  // 5. The engine's pitch follows the revs.
  highAccel->pitch = std::min(highPitch, lowPitch + (highPitch - lowPitch) * rpm) * kPitchScale;
}

void CarScript::CheckForSkid() {
  for (int i = 0; i < kWheels; ++i) {
    eng::WheelCollider& wheel = *WCs[i];
    eng::WheelHit hit;
    wheel.GetGroundHit(hit);
    if (std::fabs(hit.forwardSlip) < kSkidSlip && std::fabs(hit.sidewaysSlip) < kSkidSlip) continue;
    eng::ParticleSystem& smoke = *skidSmoke[i];
    const eng::Transform& at = wheel.transform();
    // One radius below the hub along the wheel's own axis, so the smoke stays at the tyre when the
    // car tilts.
    smoke.transform().SetPosition(at.position() - at.up() * wheel.radius);
    smoke.Emit(1);
  }
}

void CarScript::StartSkidTrail(int i) {
  // Made on the wheel's first call and reused by later ones.
  if (!skidTrails[i]) skidTrails[i] = &world().Instantiate(*skidTrailTemplate);
  eng::WheelCollider& wheel = *WCs[i];
  skidTrails[i]->SetParent(&wheel.object());
  skidTrails[i]->transform().SetLocalPosition({0.0f, -wheel.radius, 0.0f});
}

}  // namespace game
