#pragma once

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/SceneObject.h"

namespace game {

class GameManager;

// The map's camera: glides between stops; its buttons step the stop and leave for the level.
class MapSceneCam : public eng::ComponentOf<MapSceneCam> {
 public:
  int level = 0;
  int maxlevel = 0;
  eng::List<eng::Ptr<eng::SceneObject>> targets;
  eng::List<eng::Ptr<eng::SceneObject>> cars;
  eng::Ptr<eng::SceneObject> target;
  float goPseed = 10.0f;
  float rotateSpeed = 2.0f;
  eng::Ptr<GameManager> gm;

  void OnFirstFrame() override;
  void Tick() override;
  void Reflect(eng::FieldVisitor& v) override;

  void TargetUp();
  void TargetDown();
  void SetTarget(int i);
  void LoadLevel();

 private:
  int IndexOfTarget() const;
};

}  // namespace game
