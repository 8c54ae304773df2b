#pragma once

#include <glm/glm.hpp>

namespace eng {

enum class Key;

// Sees every raw feed the input layer takes, as it is fed: what a recording keeps.
class InputTap {
 public:
  virtual ~InputTap() = default;
  virtual void FedPointer(int fingerId, glm::vec2 position, bool down) = 0;
  virtual void FedKey(Key key, bool down) = 0;
};

}  // namespace eng
