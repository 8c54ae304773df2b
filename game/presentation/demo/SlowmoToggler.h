#pragma once

#include "engine/core/Component.h"

namespace game {

// Slow motion for everything timed by game time, bound to an interface toggle.
class SlowmoToggler : public eng::ComponentOf<SlowmoToggler> {
 public:
  static constexpr float kSlowScale = 0.25f;

  void Slowmo(bool slowmo);
};

}  // namespace game
