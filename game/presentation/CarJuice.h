#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

class CarLevelManager;

// How the car answers the board: while a held upgrader would improve one of its parts, a ring
// under it glows (the drop target); a fitted part makes the body pop.
class CarJuice : public eng::ComponentOf<CarJuice> {
 public:
  eng::Ptr<CarLevelManager> car;
  eng::Ptr<eng::SceneObject> body;
  eng::Ptr<eng::SceneObject> glow;
  float popSeconds = 0.4f;

  void Reflect(eng::FieldVisitor& v) override;
  void OnFirstFrame() override;
  void LateTick() override;

  bool targeted() const { return targeted_; }

 private:
  int PartSum() const;

  int parts_ = 0;
  float popAge_ = 1e9f;
  float glowAge_ = 0.0f;
  bool targeted_ = false;
};

}  // namespace game
