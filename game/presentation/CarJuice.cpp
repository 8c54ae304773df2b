/*
 * Animates the car's reactions each frame from two readings: the sum of its part levels and the
 * upgrader being dragged on the board. A rise in the sum restarts the body's pop, while a drag
 * that would raise one of the car's levels shows a pulsing glow. Each effect runs on its own age
 * counter.
 */
#include "game/presentation/CarJuice.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/board/GameplayController.h"
#include "game/board/Upgrader.h"
#include "game/board/UpgraderType.h"
#include "game/car/CarLevelManager.h"

namespace game {
namespace {

// The car's level of the part an upgrader of this kind fits; -1 for kinds the car takes none of.
int CarLevelFor(const CarLevelManager& car, UpgraderType type) {
  // A pointer to member, null for kinds the car has no level for.
  const auto level = Kind(type).carLevel;
  return level ? car.*level : -1;
}

}  // namespace

void CarJuice::Reflect(eng::FieldVisitor& v) {
  v("car", car)("body", body)("glow", glow)("popSeconds", popSeconds)("targeted", targeted_);
}

int CarJuice::PartSum() const {
  return car ? car->nitroLevel + car->wheelLevel + car->engineLevel + car->rollerLevel +
                   car->diggerLevel + car->chainLevel
             : 0;
}

void CarJuice::OnFirstFrame() {
  // Taken at the start so that levels the car already has do not count as a rise on the first
  // tick.
  parts_ = PartSum();
}

void CarJuice::LateTick() {
  if (!car) return;
  const float dt = world().time().deltaTime;
  const int parts = PartSum();
  // A drop, such as losing the digger, only lowers the baseline.
  if (parts > parts_) popAge_ = 0.0f;
  parts_ = parts;
  popAge_ += dt;
  if (body) {
    float pop = 0.0f;
    if (popAge_ < popSeconds) {
      const float k = popAge_ / popSeconds;
      // One full sine swing that fades out: 0.135 at k = 0.25, then -0.045 at k = 0.75, and zero
      // at the end, so the body settles back to scale 1.
      pop = 0.18f * std::sin(3.14159f * k * 2.0f) * (1.0f - k);
    }
    // Squash and stretch: taller as it narrows.
    body->transform().SetLocalScale({1.0f - 0.5f * pop, 1.0f + pop, 1.0f - 0.5f * pop});
  }
  const GameplayController* board = car->controller.get();
  const eng::SceneObject* held = board ? board->draggingObj.get() : nullptr;
  const Upgrader* u = held ? held->GetComponent<Upgrader>() : nullptr;
  // The check for >= 0 keeps out the -1 of kinds that do not fit, which would otherwise pass as a
  // lower level.
  targeted_ = u && u->moveState == MoveState::dragging && CarLevelFor(*car, u->upgraderType) >= 0 &&
              CarLevelFor(*car, u->upgraderType) < u->level;
  glowAge_ = targeted_ ? glowAge_ + dt : 0.0f;
  if (glow) {
    glow->SetActive(targeted_);
    const float beat = 1.0f + 0.08f * std::sin(glowAge_ * 8.0f);
    glow->transform().SetLocalScale({3.4f * beat, 1.0f, 5.0f * beat});
  }
}

}  // namespace game
