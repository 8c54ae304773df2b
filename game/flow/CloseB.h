#pragma once

#include "engine/core/Component.h"

namespace game {

// A generic close button: hides the object that carries it.
class CloseB : public eng::ComponentOf<CloseB> {
 public:
  void Close();
};

}  // namespace game
