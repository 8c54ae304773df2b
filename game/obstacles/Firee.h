#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace game {

class CarPositionerScript;

// A fire on the track: shrinks one unit of scale a second per "FireTrigger" that reached it,
// and goes out at once when something enters it near or behind the car.
class Firee : public eng::ComponentOf<Firee> {
 public:
  float scale = 0.0f;
  eng::Ptr<CarPositionerScript> cps;

  static constexpr float kAheadMargin = 3.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void OnTriggerEntry(eng::Collider& other) override;

  void GetSmaller();
  void CheckActive();
};

}  // namespace game
