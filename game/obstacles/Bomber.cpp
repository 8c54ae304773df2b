#include "game/obstacles/Bomber.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/obstacles/Bomb.h"

namespace game {

void Bomber::Reflect(eng::FieldVisitor& v) {
  v("bomb", bomb)("direction", direction)("bombs", bombs)("force", force);
}

void Bomber::OnEnable() {
  const eng::Transform& muzzle = direction->transform();
  for (int i = 0; i < kPoolSize; ++i) {
    eng::SceneObject& b =
        world().Instantiate(*bomb, muzzle.position(), muzzle.rotation(), &object());
    eng::Deref(b.GetComponent<Bomb>(), "Bomb on the bomb template").bomber = this;
    bombs.emplace_back(&b);
  }
  Bombing();
}

void Bomber::Bombing() {
  // One routine that repeats its shot step: the same rhythm as a fresh copy per shot, without
  // building a new routine every 0.2 s.
  StartRoutine(eng::Routine().WaitSeconds(kInterval).Then([this] {
    Fire();
    return eng::Wait::Seconds(kInterval).Again();
  }));
}

void Bomber::Fire() {
  // Not reachable with the pool size above; a dry pool skips the shot rather than stopping.
  if (bombs.empty()) return;
  eng::SceneObject& b = *bombs.back();
  b.SetActive(true);
  const eng::Transform& muzzle = direction->transform();
  b.transform().SetRotation(muzzle.rotation());
  b.transform().SetPosition(muzzle.position());
  eng::Rigidbody& body = eng::Deref(b.GetComponent<eng::Rigidbody>(), "Rigidbody on a bomb");
  body.velocity = glm::vec3(0.0f);
  body.angularVelocity = glm::vec3(0.0f);
  body.AddForce(force, eng::ForceMode::Acceleration);
  bombs.pop_back();
}

}  // namespace game
