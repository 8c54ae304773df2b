#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/demo/OnKeyRelease.h"

namespace game {

// Flips the T on its own object, found at the first frame, on or off at each release of Keys.
template <class D, class T, eng::Key... Keys>
class FlipOnKey : public OnKeyRelease<D, Keys...> {
 public:
  void OnFirstFrame() override { target_ = this->object().template GetComponent<T>(); }
  void Switch() { target_->SetEnabled(!target_->enabled()); }

 private:
  eng::Ptr<T> target_;
};

}  // namespace game
