/*
 * Turns the distance moved along local z each frame into a smoothed speed, then sets the loop's
 * pitch and volume in proportion to it, from their idle values up to their caps.
 */
#include "game/presentation/EngineHum.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/AudioSource.h"

namespace game {

void EngineHum::Reflect(eng::FieldVisitor& v) {
  v("source", source)("idlePitch", idlePitch)("pitchPerSpeed", pitchPerSpeed)("maxPitch", maxPitch)(
      "idleVolume", idleVolume)("volumePerSpeed", volumePerSpeed)("maxVolume", maxVolume)("speed",
                                                                                          speed_);
}

void EngineHum::OnFirstFrame() {
  lastZ_ = transform().localPosition().z;
}

void EngineHum::LateTick() {
  if (!source) return;
  const float dt = world().time().deltaTime;
  const float z = transform().localPosition().z;
  if (dt > 0.0f) {
    // Smoothed, so a single frame's jump does not yelp.
    const float now = std::fabs(z - lastZ_) / dt;
    // Closes part of the gap each frame: at dt 0.05 that is 30%. The cap at 1 keeps a frame longer
    // than a sixth of a second from overshooting.
    speed_ += (now - speed_) * std::min(1.0f, 6.0f * dt);
  }
  lastZ_ = z;
  source->pitch = std::min(idlePitch + pitchPerSpeed * speed_, maxPitch);
  source->volume = dt > 0.0f ? std::min(idleVolume + volumePerSpeed * speed_, maxVolume) : 0.0f;
}

}  // namespace game
