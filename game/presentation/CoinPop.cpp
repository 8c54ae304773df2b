#include "game/presentation/CoinPop.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/presentation/CoinFlight.h"
#include "game/presentation/Juice.h"

namespace game {

void CoinPop::OnEnable() {
  // The pool's popups are shown once as they are made; that is not money.
  const auto frame = static_cast<long long>(world().time().frameCount);
  if (createdFrame_ < 0 || frame == createdFrame_) {
    createdFrame_ = frame;
    return;
  }
  const glm::vec3 at = transform().position();
  Juice::Cue(world(), JuiceCue::coin, at);
  if (auto* flight = world().FindObjectOfType<CoinFlight>()) flight->Launch(at);
}

}  // namespace game
