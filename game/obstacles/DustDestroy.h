#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace eng {
class ParticleSystem;
}

namespace game {

// A dust cloud's trigger: a "dustdestroyer" passing through fades it out and switches it off
// five seconds later; dust the car already stands past goes off a second into the level.
class DustDestroy : public eng::ComponentOf<DustDestroy> {
 public:
  eng::Ptr<eng::ParticleSystem> ps;

  static constexpr float kCheckDelay = 1.0f;
  static constexpr float kFadeTime = 5.0f;

  void Reflect(eng::FieldVisitor& v) override;

  void OnFirstFrame() override;
  void OnTriggerEntry(eng::Collider& other) override;

  void CheckFalse();
  void SetFalse();
};

}  // namespace game
