#pragma once

#include "engine/core/Checked.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

// Frame tick of a key switch: D::Switch runs once for each of Keys that went up in this
// frame, in the order given, so two of them released together switch twice.
template <class D, eng::Key... Keys>
class OnKeyRelease : public eng::ComponentOf<D> {
 public:
  void Tick() override {
    const eng::Input& input = eng::Deref(this->world().template GetSystem<eng::Input>(), "Input");
    ((input.GetKeyUp(Keys) ? static_cast<D&>(*this).Switch() : void()), ...);
  }
};

}  // namespace game
