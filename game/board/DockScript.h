#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/SceneObject.h"

namespace game {

class Upgrader;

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

  // Stores `u` as this slot's upgrader: its level and its type string.
  void SaveUpgrader(const Upgrader& u);
  // Stores an empty slot: level 0 and "".
  void SaveEmpty();

 private:
  void GetUpgrader();
};

}  // namespace game
