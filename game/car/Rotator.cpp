/*
 * Scales speed by the frame time, so the spin rate doesn't depend on frame rate.
 */
#include "game/car/Rotator.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void Rotator::Reflect(eng::FieldVisitor& v) {
  v("speed", speed);
}

void Rotator::Tick() {
  transform().Rotate(speed * world().time().deltaTime);
}

}  // namespace game
