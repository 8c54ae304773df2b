#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "game/board/MoveState.h"
#include "game/board/UpgraderType.h"

namespace eng {
class Text;
}  // namespace eng

namespace game {

class CarLevelManager;
class GameplayController;

// The item the player buys, drags, merges into another of its kind and level, or fits to the
// car. While dragged it claims and frees dock slots so the board knows which are free.
class Upgrader : public eng::ComponentOf<Upgrader> {
 public:
  eng::Ptr<GameplayController> controller;
  float getPosSpeed = 0.0f;
  eng::LayerMask mask = 0;
  eng::LayerMask maskForCar = 0;
  glm::vec3 offsetToHit{0.0f};
  UpgraderType upgraderType = UpgraderType::none;
  eng::Ptr<eng::SceneObject> targetDock;
  int level = 1;
  eng::Ptr<eng::SceneObject> sphere;
  eng::Ptr<eng::Text> levelText;
  eng::List<eng::Ptr<eng::SceneObject>> wheels;
  eng::List<eng::Ptr<eng::SceneObject>> nitros;
  eng::List<eng::Ptr<eng::SceneObject>> engines;
  eng::List<eng::Ptr<eng::SceneObject>> rollers;
  eng::List<eng::Ptr<eng::SceneObject>> diggers;
  eng::List<eng::Ptr<eng::SceneObject>> chains;
  eng::List<eng::Ptr<eng::SceneObject>> guns;
  std::string typeString;
  int upgradertypeCount = 4;
  MoveState moveState = MoveState::idle;

  void Reflect(eng::FieldVisitor& v) override;
  void OnFirstFrame() override;
  void OnPointerPress() override;
  void OnPointerDrag() override;
  void OnPointerRelease() override;
  void OnTriggerEntry(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void OnDestroyed() override;

  // A random car-part kind, drawn again while the car already has that part at 4 (unless all
  // drawn parts are), then the level-2 rule.
  void ChooseLevel();
  // Shows level l (look and label); `level` itself does not change.
  void SetLevel(int l);
  // One level up, reported and shown: a merge, or the level-2 reward.
  void Upgrade();
  // Taken again from the pool: as `fresh`, the template, before its first frame; the aiming
  // objects stay.
  void Renew(const Upgrader& fresh);

  // The merge partner under the dragged upgrader, for tests and state dumps.
  eng::SceneObject* upgraderToUpgrade() const { return UpgraderToUpgrade.get(); }
  bool flyingBack() const { return lastGetPosRoutine.valid(); }
  // Stands on the board, is held or flies back: not hidden away (fitted, merged or spare in the
  // pool) and not on its way out.
  bool onBoard() const {
    return !destroyed() && !object().isTemplate() && !object().destroyQueued() &&
           object().activeInHierarchy();
  }
  // How long a fitted or merged upgrader stays hidden before it is destroyed.
  static constexpr float kRetiredSeconds = 5.0f;

 private:
  eng::List<eng::Ptr<eng::SceneObject>>* LooksOf(UpgraderType t);
  void Equip();
  // Fitted or merged away: hidden at once, back in the board's pool a little later.
  void Retire();
  void ReturnToDock();
  void Merge();
  void GetPos();
  bool RayFromCamera(eng::SceneObject& aim, eng::LayerMask layers, glm::vec3& point);

  glm::vec3 mouseOffset{0.0f};
  eng::Ptr<eng::SceneObject> UpgraderToUpgrade;
  eng::Ptr<eng::SceneObject> looker;
  eng::Ptr<eng::SceneObject> looker2;
  eng::Ptr<CarLevelManager> carLevelManager;
  eng::RoutineHandle lastGetPosRoutine;
};

}  // namespace game
