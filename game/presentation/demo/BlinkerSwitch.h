#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/MeshRenderer.h"
#include "game/presentation/demo/OnKeyRelease.h"

namespace game {

// At each release of Keys: flips the blinker B on its own object, then hides the renderer
// there, so a blinker switched off goes dark at once and one switched on starts dark.
template <class D, class B, eng::Key... Keys>
class BlinkerSwitch : public OnKeyRelease<D, Keys...> {
 public:
  void OnFirstFrame() override {
    blinker_ = this->object().template GetComponent<B>();
    renderer_ = this->object().template GetComponent<eng::MeshRenderer>();
  }
  void Switch() {
    blinker_->SetEnabled(!blinker_->enabled());
    renderer_->SetEnabled(false);
  }

 private:
  eng::Ptr<B> blinker_;
  eng::Ptr<eng::MeshRenderer> renderer_;
};

}  // namespace game
