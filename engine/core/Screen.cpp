/*
 * Finds the screen by a dynamic cast over the world's systems, falling back to 1080 by 1920.
 */
#include "engine/core/Screen.h"

#include "engine/core/World.h"

namespace eng {

glm::vec2 Screen::SizeIn(const World& world) {
  for (const auto& system : world.systems()) {
    if (const auto* screen = dynamic_cast<const Screen*>(system.get())) return screen->screenSize();
  }
  return {kDefaultWidth, kDefaultHeight};
}

}  // namespace eng
