/*
 * Adds the target's movement since the last tick to this object's own position; last_ is seeded on
 * the first frame so the first step isn't measured from the origin.
 */
#include "game/scenes/BoardMount.h"

#include "engine/core/SceneObject.h"

namespace game {

void BoardMount::Reflect(eng::FieldVisitor& v) {
  v("target", target)("last", last_);
}

void BoardMount::OnFirstFrame() {
  last_ = target->transform().position();
}

void BoardMount::LateTick() {
  const glm::vec3 now = target->transform().position();
  transform().SetPosition(transform().position() + (now - last_));
  last_ = now;
}

}  // namespace game
