#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class SceneObject;
}

namespace game {

// A tap hint that hides itself once six presses have been counted, and at every later showing.
// Only presses made while `look` (when set) is shown count: a hint held back for another
// lesson is not used up by the taps that lesson asks for.
class TapTapHand : public eng::ComponentOf<TapTapHand> {
 public:
  int tapCount = 0;
  eng::Ptr<eng::SceneObject> look;

  static constexpr int kTapsShown = 5;

  void Reflect(eng::FieldVisitor& v) override;

  void Tick() override;
};

}  // namespace game
