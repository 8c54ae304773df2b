/*
 * Drives an upgrader's lift, merge pop, shadow and glow from game state, which it only reads.
 * LateTick watches the move state, the level and the board's dragged object, and turns them into
 * local transforms on the looks, shadow and glow objects.
 */
#include "game/presentation/UpgraderJuice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/board/GameplayController.h"
#include "game/board/Upgrader.h"

namespace game {

void UpgraderJuice::Reflect(eng::FieldVisitor& v) {
  v("upgrader", upgrader)("looks", looks)("shadow", shadow)("glow", glow)("liftScale", liftScale)(
      "liftDistance", liftDistance)("liftSpeed", liftSpeed)("popSeconds", popSeconds);
}

void UpgraderJuice::OnFirstFrame() {
  // Also when the board's pool hands the upgrader out again.
  lift_ = 0.0f;
  popAge_ = 1e9f;
  glowAge_ = 0.0f;
  // Taking the current level here keeps LateTick from reading a reused upgrader's new level as a
  // merge.
  if (upgrader) level_ = upgrader->level;
}

void UpgraderJuice::LateTick() {
  if (!upgrader || !looks) return;
  const float dt = world().time().deltaTime;
  const bool held = upgrader->moveState == MoveState::dragging;
  // At a liftSpeed of 14 and 60 frames a second, lift moves about 0.23 a frame, so a full lift
  // takes five frames.
  lift_ = std::clamp(lift_ + (held ? 1.0f : -1.0f) * liftSpeed * dt, 0.0f, 1.0f);
  if (upgrader->level != level_) {
    level_ = upgrader->level;
    popAge_ = 0.0f;
  }
  popAge_ += dt;
  // A merge swells the result and lets it settle with a little overshoot.
  float pop = 0.0f;
  if (popAge_ < popSeconds) {
    const float k = popAge_ / popSeconds;
    // The sine covers one and a half half-waves: a third of the way in, pop is 0.6 * 1 * 0.67 =
    // 0.4; past two thirds it dips below zero, and the last factor brings it to 0 at the end.
    pop = 0.6f * std::sin(3.14159f * k * 1.5f) * (1.0f - k);
  }
  const float ease = lift_ * lift_ * (3.0f - 2.0f * lift_);
  looks->transform().SetLocalPosition({0.0f, 0.0f, -liftDistance * ease});
  looks->transform().SetLocalScale(glm::vec3(1.0f + (liftScale - 1.0f) * ease + pop));
  if (shadow) {
    shadow->SetActive(ease > 0.01f);
    // The higher it is held, the further and wider its shadow falls.
    shadow->transform().SetLocalScale(glm::vec3(0.5f + 0.25f * ease));
    shadow->transform().SetLocalPosition({0.03f + 0.05f * ease, -0.04f - 0.06f * ease, 0.17f});
  }
  if (glow) {
    const GameplayController* board = upgrader->controller.get();
    const eng::SceneObject* held = board ? board->draggingObj.get() : nullptr;
    const auto* partner = held ? held->GetComponent<Upgrader>() : nullptr;
    // Each upgrader asks the held one whether its merge target is this very object.
    const bool target = partner && partner->upgraderToUpgrade() == &object();
    glow->SetActive(target);
    // Restarting the age from 0 makes each glow begin at scale 1 before it swings between 0.88 and
    // 1.12.
    glowAge_ = target ? glowAge_ + dt : 0.0f;
    glow->transform().SetLocalScale(glm::vec3(1.0f + 0.12f * std::sin(glowAge_ * 9.0f)));
  }
}

}  // namespace game
