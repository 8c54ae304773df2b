/*
 * Eases the rival toward a positioner object that a timed routine moves near the player's car. A
 * second routine lowers the shown levels and swaps the models to match. Local positions are mixed
 * without conversion, so the car, its positioner and the CarLevelManager object need parents with
 * matching frames.
 */
#include "game/rivals/BotCar.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/car/CarLevelManager.h"

namespace game {

void BotCar::Reflect(eng::FieldVisitor& v) {
  v("nitros", nitros)("rollers", rollers)("nitroLevel", nitroLevel)("rollerLevel", rollerLevel)(
      "positioner", positioner)("Speed", Speed)("minZ", minZ)("maxZ", maxZ);
}

void BotCar::OnFirstFrame() {
  clm = world().FindObjectOfType<CarLevelManager>();
  // The first new target comes after 3 seconds; until then the car glides to wherever the
  // positioner already stands.
  SetPos();
  CheckLevels();
}

void BotCar::Tick() {
  const float t = std::clamp(Speed * world().time().deltaTime, 0.0f, 1.0f);
  const glm::vec3 old = transform().localPosition();
  glm::vec3 next = old + (positioner->transform().localPosition() - old) * t;
  // Limits the car, not the positioner, so a target outside the stretch holds the car at its edge.
  if (next.z < minZ) next.z = minZ;
  if (next.z > maxZ) next.z = maxZ;
  transform().SetLocalPosition(next);
}

void BotCar::SetPos() {
  // Repeats in place: one routine for the rival's life, no new one every few seconds.
  StartRoutine(eng::Routine().WaitSeconds(kSetPosSeconds).Then([this] {
    glm::vec3 target = clm->transform().localPosition();
    target.z += world().sceneryRandom().Range(-5.0f, 1.0f);
    positioner->transform().SetLocalPosition(target);
    return eng::Wait::Seconds(kSetPosSeconds).Again();
  }));
}

void BotCar::CheckLevels() {
  StartRoutine(eng::Routine().WaitSeconds(kCheckLevelsSeconds).Then([this] {
    // The draw is 0 or 1, the end being left out: a player at level 3 gives 3 or 2. The clamp
    // keeps a player at 0 from giving -1.
    const int nitro =
        std::clamp(clm->nitroLevel - world().sceneryRandom().Range(0, 2), 0, kMaxShownLevel);
    const int roller =
        std::clamp(clm->rollerLevel - world().sceneryRandom().Range(0, 2), 0, kMaxShownLevel);
    // The rival only ever steps down to the player's strength.
    if (nitro < nitroLevel) nitroLevel = nitro;
    if (roller < rollerLevel) rollerLevel = roller;
    SetLevels();
    return eng::Wait::Seconds(kCheckLevelsSeconds).Again();
  }));
}

void BotCar::SetLevels() {
  for (auto& n : nitros)
    n->SetActive(false);
  for (auto& r : rollers)
    r->SetActive(false);
  // The level is the list index, so each list must be longer than its level.
  nitros[nitroLevel]->SetActive(true);
  rollers[rollerLevel]->SetActive(true);
}

}  // namespace game
