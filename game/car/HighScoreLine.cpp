/*
 * Keeps a marker ahead of the best distance: OnFirstFrame loads the record and places the line,
 * then Tick raises, saves and shows it whenever the car's front passes it.
 */
#include "game/car/HighScoreLine.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/SavedState.h"
#include "game/services/RemoteSettings.h"

namespace game {

void HighScoreLine::Reflect(eng::FieldVisitor& v) {
  v("clm", clm)("isenabled", isenabled)("carlenght", carlenght);
}

void HighScoreLine::OnFirstFrame() {
  clm = world().FindObjectOfType<CarLevelManager>();
  const RemoteSettings* remote = world().GetSystem<RemoteSettings>();
  isenabled = remote && remote->Get(remote::isHighscoreLineEnabled);
  if (!isenabled) {
    object().SetActive(false);
    return;
  }
  best_ = Read(world().store(), saved::highScore);
  PlaceAt(best_);
}

void HighScoreLine::Tick() {
  const float front = clm->transform().localPosition().z + carlenght;
  // Strictly less, so a standing car writes nothing. With carlenght 4 and z 100, front and record
  // are 104 and the line goes to 108.
  if (best_ < front) {
    best_ = front;
    Write(world().store(), saved::highScore, best_);
    PlaceAt(best_);
  }
}

void HighScoreLine::PlaceAt(float highScore) {
  const glm::vec3 p = transform().localPosition();
  transform().SetLocalPosition({p.x, p.y, carlenght + highScore});
}

}  // namespace game
