#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/physics/LayerMask.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace game {

class GameManager;
class GameplayController;
class CarPositionerScript;
class UpgradeVisualizer;
class ObstacleController;

// The car's upgrades, its reach along the track, and the one owner of money and income.
class CarLevelManager : public eng::ComponentOf<CarLevelManager> {
 public:
  eng::Ptr<GameManager> gM;
  eng::List<eng::Ptr<eng::SceneObject>> nitros;
  eng::List<eng::Ptr<eng::SceneObject>> wheels;
  eng::List<eng::Ptr<eng::SceneObject>> rollers;
  eng::List<eng::Ptr<eng::SceneObject>> engineVisuals;
  eng::List<eng::Ptr<eng::SceneObject>> moneySpawnPoints;
  eng::Ptr<CarPositionerScript> carPositionerScript;
  eng::Ptr<GameplayController> controller;
  eng::Ptr<eng::Text> wheelLevelText;
  eng::Ptr<eng::Text> nitroLevelText;
  eng::Ptr<eng::Text> engineLevelText;
  eng::Ptr<eng::Text> rollerLevelText;
  eng::Ptr<eng::SceneObject> minPos;
  eng::Ptr<eng::SceneObject> maxPos;
  glm::vec3 minPosfirstPos{0.0f};
  int carLevel = 0;
  int nitroLevel = 0;
  int wheelLevel = 1;
  int engineLevel = 0;
  int rollerLevel = 0;
  int diggerLevel = 0;
  int chainLevel = 0;
  eng::List<eng::Ptr<eng::SceneObject>> deactiveMoneyVisuals;
  eng::Ptr<eng::Text> moneyText;
  eng::Ptr<eng::SceneObject> moneyUI;
  eng::LayerMask clickerArea = 0;
  eng::Ptr<eng::SceneObject> moneyVisualparent;
  eng::Ptr<eng::SceneObject> moneyvisual;
  eng::Ptr<eng::SceneObject> fakeRope;
  float moneyMulitplier = 1.0f;
  eng::Ptr<UpgradeVisualizer> visualiser;
  bool autoTap = false;
  float positionerZMultiplier = 0.0f;
  bool engineVisualize = false;
  eng::List<eng::Ptr<eng::SceneObject>> diggers2;
  eng::List<eng::Ptr<ObstacleController>> obstacles;
  eng::List<std::string> obstacleIds;

  static constexpr int kMoneyPoolSize = 50;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void Tick() override;
  void OnTriggerEntry(eng::Collider& other) override;

  // Part levels: each shows its models, saves the level under the car's name and
  // recomputes the reach.
  void SetNitroLevel(int l);
  void SetWheelLevel(int l);
  void SetEngineLevel(int l);
  void SetRollerLevel(int l);
  void SetDiggerlevel(int l);
  void SetChainlevel(int l);

  // Recomputes minPos and maxPos from the levels and the unbeaten obstacles.
  void SetMinMax();
  // Puts the car at minPos.
  void SetCarPos();

  // The only writer of "money": adds f (negative to pay), whole numbers only.
  void SetMoney(float f);
  // The once-a-second income; reschedules itself.
  void GetMoneyTimer();
  // Shows one income popup from the pool.
  void CreateMoneyVisual();

 private:
  void TapIncome();
  void CreateMoneyPool();
};

}  // namespace game
