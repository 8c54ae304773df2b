#pragma once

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

// The player's car on `track` ("Track/Car"), its two reach markers, part models for every
// level the upgraders reach, wheel dust, nitro flames, the rope and the income popups.
CarPrefab BuildCar(eng::World& world, eng::SceneObject& track, const CarHud& hud);

}  // namespace game
