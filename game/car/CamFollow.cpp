/*
 * Each tick moves the object part of the way from where it is to the target's position plus
 * offset.
 */
#include "game/car/CamFollow.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

void CamFollow::Reflect(eng::FieldVisitor& v) {
  v("target", target)("offset", offset)("referenceFirstOffset", referenceFirstOffset)("speed",
                                                                                      speed);
}

void CamFollow::OnCreate() {
  if (referenceFirstOffset) offset = transform().position() - target->transform().position();
}

void CamFollow::Tick() {
  // The clamp keeps a long frame from overshooting: at speed 5, 0.1 s covers half the gap and 0.5
  // s all of it.
  const float t = std::clamp(speed * world().time().deltaTime, 0.0f, 1.0f);
  const glm::vec3 own = transform().position();
  transform().SetPosition(own + (target->transform().position() + offset - own) * t);
}

}  // namespace game
