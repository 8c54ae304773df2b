#pragma once

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/fx/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/presentation/demo/TouchControls.h"

namespace eng {
class SceneObject;
}

namespace game {

// The demo car: drives four wheel colliders from the input axes (keys, or the on-screen
// controls when they press harder), shifts through its gears by
// speed, pitches the engine sound with the revs and puffs smoke under skidding wheels.
class CarScript : public eng::ComponentOf<CarScript> {
 public:
  static constexpr int kWheels = 4;
  static constexpr int kSteeredWheels = 2;
  static constexpr float kSkidSlip = 0.4f;
  static constexpr float kGearSmoothing = 5.0f;
  static constexpr float kPitchScale = 0.25f;

  eng::List<eng::Ptr<eng::WheelCollider>> WCs;
  eng::List<eng::Ptr<eng::SceneObject>> Wheels;
  eng::Ptr<eng::SceneObject> brakeLight;
  eng::Ptr<eng::SceneObject> t_CenterOfMass;
  float maxSteerAngle = 30.0f;
  float maxBrakeTorque = 500.0f;
  eng::Ptr<eng::AudioSource> highAccel;
  float torque = 200.0f;
  eng::Ptr<eng::Rigidbody> r_Rigidbody;
  eng::Ptr<eng::Rigidbody> rb;
  float gearLength = 3.0f;
  float lowPitch = 1.0f;
  float highPitch = 6.0f;
  int numGears = 5;
  float rpm = 0.0f;
  int currentGear = 1;
  float currentGearPerc = 0.0f;
  float maxSpeed = 200.0f;
  eng::Ptr<eng::SceneObject> skidTrailTemplate;
  eng::List<eng::Ptr<eng::SceneObject>> skidTrails = eng::List<eng::Ptr<eng::SceneObject>>(kWheels);
  eng::Ptr<eng::ParticleSystem> smokeTemplate;
  eng::List<eng::Ptr<eng::ParticleSystem>> skidSmoke =
      eng::List<eng::Ptr<eng::ParticleSystem>>(kWheels);
  eng::Ptr<TouchControls> touch;
  // Where the body was at the last tick, for scripts to read back.
  glm::vec3 position{0.0f};

  void Reflect(eng::FieldVisitor& v) override;

  float currentSpeed() const;
  void StartSkidTrail(int i);
  void CalculateEngineSound();
  void CheckForSkid();
  void Go(float accel, float steer, float brake);

  void OnFirstFrame() override;
  void Tick() override;
};

}  // namespace game
