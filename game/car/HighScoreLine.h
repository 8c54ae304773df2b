#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace game {

class CarLevelManager;

// A marker one car length past the farthest point the car's front ever reached.
class HighScoreLine : public eng::ComponentOf<HighScoreLine> {
 public:
  eng::Ptr<CarLevelManager> clm;
  bool isenabled = false;
  float carlenght = 0.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void Tick() override;

 private:
  void PlaceAt(float highScore);

  // The saved best, read once per scene: every later change to it is this line's own write.
  float best_ = 0.0f;
};

}  // namespace game
