#pragma once

#include "engine/core/Component.h"

namespace game {

// On the car's digger: every part of a stone wall it touches is knocked out of the wall.
class DiggerCollide : public eng::ComponentOf<DiggerCollide> {
 public:
  void OnCollisionEntry(const eng::Collision& collision) override;
};

}  // namespace game
