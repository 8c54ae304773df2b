#pragma once

#include "engine/core/Component.h"

namespace game {

// A tap hint that hides itself once six presses have been counted, and at every later showing.
class TapTapHand : public eng::ComponentOf<TapTapHand> {
 public:
  int tapCount = 0;

  static constexpr int kTapsShown = 5;

  void Reflect(eng::FieldVisitor& v) override;

  void Tick() override;
};

}  // namespace game
