#pragma once

#include "game/scenes/CarPrefab.h"

namespace eng {
class Button;
class SceneObject;
class Text;
class World;
}  // namespace eng

namespace game {

class AutoTapButton;
class MoneyMultiplierRewarButton;
class UpgradeVisualizer;

// The level's interface on the canvas "LevelCanvas" (the HUD layer): the map and settings
// buttons, the money widget, the distance and part level labels, the buy, rewarded-buy and
// income buttons with their price labels, the lesson hints with the director that shows one of
// them at a time, and the upgrade popup. The scene binds the buttons. The two rewarded boosters
// come with their countdown bars and are bound here.
struct LevelHud {
  eng::SceneObject* canvas = nullptr;
  CarHud car;
  eng::Button* map = nullptr;
  // The gear: opens the settings panel of the first scene.
  eng::Button* settings = nullptr;
  eng::Button* buy = nullptr;
  eng::Text* buyPrice = nullptr;
  eng::Button* buyWithAd = nullptr;
  eng::Text* buyWithAdPrice = nullptr;
  eng::Button* income = nullptr;
  eng::Text* incomeCost = nullptr;
  eng::SceneObject* tutorial1 = nullptr;
  eng::SceneObject* tutorial2 = nullptr;
  UpgradeVisualizer* popup = nullptr;
  AutoTapButton* autoTap = nullptr;
  MoneyMultiplierRewarButton* incomeBoost = nullptr;
};

LevelHud BuildLevelHud(eng::World& world);

}  // namespace game
