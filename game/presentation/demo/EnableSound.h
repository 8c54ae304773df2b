#pragma once

#include "engine/fx/AudioSource.h"
#include "game/presentation/demo/FlipOnKey.h"

namespace game {

// Switches the engine sound at each release of P.
class EnableSound : public FlipOnKey<EnableSound, eng::AudioSource, eng::Key::P> {};

}  // namespace game
