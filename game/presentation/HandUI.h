#pragma once

#include "engine/core/Component.h"

namespace game {

// A hint hand that follows the finger on a screen-space canvas and shrinks while it is down.
class HandUI : public eng::ComponentOf<HandUI> {
 public:
  float minScale = 0.8f;
  float maxScale = 1.0f;
  float targetScale = 1.0f;
  float speed = 10.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void LateTick() override;
};

}  // namespace game
