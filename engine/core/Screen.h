#pragma once

#include <glm/glm.hpp>

namespace eng {

class World;

// The screen's size in pixels, origin at the bottom left. The input system knows it (the
// platform feeds it there); the camera, below input, reads it through this interface.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual glm::vec2 screenSize() const = 0;

  // Until the platform says otherwise, and always when headless: a portrait phone.
  static constexpr float kDefaultWidth = 1080.0f;
  static constexpr float kDefaultHeight = 1920.0f;
  // The first system that knows the screen, or the default.
  static glm::vec2 SizeIn(const World& world);
};

}  // namespace eng
