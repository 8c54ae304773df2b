#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace game {

class ObstacleController;

// The trigger behind an obstacle: the car driving into it passes the obstacle and gives up
// its digger and chain, on the car and on the board.
class DiggerChainReseter : public eng::ComponentOf<DiggerChainReseter> {
 public:
  eng::Ptr<ObstacleController> obs;

  void Reflect(eng::FieldVisitor& v) override;

  void OnTriggerEntry(eng::Collider& other) override;
};

}  // namespace game
