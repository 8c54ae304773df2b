#pragma once

#include "engine/core/Event.h"
#include "game/services/AdTypes.h"

namespace game {

// The events the ad-mediation network raises itself, beneath the ad service. The impression
// record is valid for the duration of the call; a null record means the network sent none.
struct MediationNetwork {
  eng::Event<> bannerLoaded;
  eng::Event<const ImpressionRecord*> impressionTracked;
};

}  // namespace game
