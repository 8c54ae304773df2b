#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/SceneObject.h"

namespace game {

// One cell of the merge board: whether it is taken, the two keys its upgrader is saved under,
// and the restore of that upgrader when the level scene starts.
class DockScript : public eng::ComponentOf<DockScript> {
 public:
  eng::Ptr<eng::SceneObject> upgrader;
  bool isEmpty = true;
  std::string dockNumber;
  std::string dockNumber2;

  void Reflect(eng::FieldVisitor& v) override;
  void OnFirstFrame() override { GetUpgrader(); }

  // Stores this slot's upgrader: its level and its type string; level 0 and "" for none.
  void SaveUpgrader(int level, const std::string& typeString);

 private:
  void GetUpgrader();
};

}  // namespace game
