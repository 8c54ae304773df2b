#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class AudioSource;
}

namespace game {

// The car's engine: a soft loop whose pitch and loudness climb with the car's speed along the
// track, and that falls quiet while the game is paused.
class EngineHum : public eng::ComponentOf<EngineHum> {
 public:
  eng::Ptr<eng::AudioSource> source;
  float idlePitch = 0.8f;
  float pitchPerSpeed = 0.06f;  // per unit a second
  float maxPitch = 2.2f;
  float idleVolume = 0.22f;
  float volumePerSpeed = 0.03f;
  float maxVolume = 0.5f;

  void Reflect(eng::FieldVisitor& v) override;
  void OnFirstFrame() override;
  void LateTick() override;

  float speed() const { return speed_; }

 private:
  float lastZ_ = 0.0f;
  float speed_ = 0.0f;
};

}  // namespace game
