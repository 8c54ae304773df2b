#pragma once

#include <glm/glm.hpp>

namespace eng {
class SceneObject;
class Text;
class World;
}  // namespace eng

namespace game {

class CarLevelManager;
class CarPositionerScript;

// The interface the car writes to, built by the level's interface first.
struct CarHud {
  eng::Text* nitroLevel = nullptr;
  eng::Text* wheelLevel = nullptr;
  eng::Text* engineLevel = nullptr;
  eng::Text* rollerLevel = nullptr;
  eng::Text* money = nullptr;
  eng::SceneObject* moneyWidget = nullptr;  // carries the pulse animation
  eng::Text* distance = nullptr;
};

struct CarPrefab {
  eng::SceneObject* car = nullptr;
  CarLevelManager* clm = nullptr;
  CarPositionerScript* cps = nullptr;
};

// Where the blade of the digger of `level` (1 or 2) cuts across a wall ahead of the car, in the
// car's x (across) and y (up), with the car at rest on the road.
struct DiggerFootprint {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
};
DiggerFootprint DiggerFootprintAt(int level);

// The player's car on `track` ("Track/Car"), its two reach markers, part models for every
// level the upgraders reach, wheel dust, nitro flames, the rope and the income popups.
CarPrefab BuildCar(eng::World& world, eng::SceneObject& track, const CarHud& hud);

}  // namespace game
