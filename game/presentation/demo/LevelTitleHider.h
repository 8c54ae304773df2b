#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/SceneObject.h"

namespace game {

// Hides the game's level title while its scene is on, and shows it again as the scene goes:
// the test drive belongs to no level.
class LevelTitleHider : public eng::ComponentOf<LevelTitleHider> {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Ptr<eng::SceneObject> hidden_;
};

}  // namespace game
