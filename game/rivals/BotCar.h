#pragma once

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

class CarLevelManager;

// The rival car: glides near the player's car within a stretch of track and shows nitro and
// roller models never stronger than the player's.
class BotCar : public eng::ComponentOf<BotCar> {
 public:
  eng::List<eng::Ptr<eng::SceneObject>> nitros;
  eng::List<eng::Ptr<eng::SceneObject>> rollers;
  int nitroLevel = 0;
  int rollerLevel = 0;
  eng::Ptr<eng::SceneObject> positioner;
  float Speed = 1.0f;
  float minZ = 0.0f;
  float maxZ = 0.0f;

  static constexpr float kSetPosSeconds = 3.0f;
  static constexpr float kCheckLevelsSeconds = 5.0f;
  static constexpr int kMaxShownLevel = 4;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void Tick() override;

  // Timed routines, each repeating for the life of the rival.
  void CheckLevels();
  void SetPos();

 private:
  void SetLevels();

  eng::Ptr<CarLevelManager> clm;
};

}  // namespace game
