#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace game {

class BallWall;

// One loose part of a stone wall; knows the wall it belongs to.
class StonePart : public eng::ComponentOf<StonePart> {
 public:
  eng::Ptr<BallWall> stone;

  void Reflect(eng::FieldVisitor& v) override;
};

}  // namespace game
