#pragma once

#include <glm/glm.hpp>

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/physics/LayerMask.h"

namespace eng {
class SceneObject;
class Text;
class ParticleSystem;
}  // namespace eng

namespace game {

class Rotator;
class NitroController;

enum class CarMoveState { idle = 0, goMin = 1, stop = 2, goMax = 3 };

// Drives the car along the track: taps send it toward maxTarget, a cooldown brings it back.
class CarPositionerScript : public eng::ComponentOf<CarPositionerScript> {
 public:
  eng::Ptr<eng::SceneObject> minTarget;
  eng::Ptr<eng::SceneObject> maxTarget;
  float goBackSpeed = 0.0f;
  float goForwardSpeed = 0.0f;
  float cooldTime = 0.0f;
  float cooldTimeRef = 0.0f;
  eng::List<eng::Ptr<Rotator>> rotators;
  glm::vec3 wheelsTurnSpeedSlow{0.0f};
  glm::vec3 wheelsTurnSpeedFast{0.0f};
  eng::Ptr<eng::SceneObject> body;
  eng::Ptr<eng::SceneObject> bodyRotRef;
  float rotSpeedUp = 0.0f;
  float rotSpeedDown = 0.0f;
  eng::Ptr<NitroController> nitro;
  eng::LayerMask clickerArea = 0;
  eng::List<eng::Ptr<eng::ParticleSystem>> wheelParticles;
  bool wheelparticlesMinimized = false;
  eng::Ptr<eng::Text> distanceText;
  eng::Ptr<eng::SceneObject> finish;
  bool autoClickEnabled = false;
  float maxZDistance = 0.0f;
  CarMoveState carMoveState = CarMoveState::idle;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void Tick() override;

  // The look of one automatic tap; the booster changes the state itself.
  void AutoClick();
  void SetWheelParticlesMin();
  void SetWheelParticlesMax();
  void SetStateToMin();

 private:
  void CountedTap();
  void EndCooldown();
  void Move(float dt);
  void SetRotatorSpeed(const glm::vec3& speed);
};

}  // namespace game
