#pragma once

#include <functional>

namespace eng {

class World;

// Plays the game between frames, through the same input a person uses: a scenario script
// or an automatic player. The runner hands it `advance`, which moves that many frames.
class Driver {
 public:
  virtual ~Driver() = default;
  // Returns the process exit code: 0 when the run went as planned.
  virtual int Drive(World& world, const std::function<void(long)>& advance, float dt) = 0;
};

}  // namespace eng
