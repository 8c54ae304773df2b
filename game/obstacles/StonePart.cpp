/*
 * Exposes the link from a part to its wall.
 */
#include "game/obstacles/StonePart.h"

#include "game/obstacles/BallWall.h"

namespace game {

void StonePart::Reflect(eng::FieldVisitor& v) {
  v("stone", stone);
}

}  // namespace game
