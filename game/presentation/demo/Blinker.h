#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"

namespace game {

// A lamp that is dark for the first half of each second and lit for the second; a scene may
// start `timer` anywhere in the cycle.
template <class D>
class Blinker : public eng::ComponentOf<D> {
 public:
  float timer = 0.0f;
  eng::Ptr<eng::MeshRenderer> myLight;

  static constexpr float kLitFrom = 0.5f;
  static constexpr float kPeriod = 1.0f;

  void Reflect(eng::FieldVisitor& v) override { v("timer", timer)("myLight", myLight); }

  void OnFirstFrame() override {
    myLight = this->object().template GetComponent<eng::MeshRenderer>();
  }
  void Tick() override {
    timer += this->world().time().deltaTime;
    if (timer >= kLitFrom) myLight->SetEnabled(true);
    if (timer >= kPeriod) {
      myLight->SetEnabled(false);
      timer = 0.0f;
    }
  }
};

}  // namespace game
