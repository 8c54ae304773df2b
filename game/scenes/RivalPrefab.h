#pragma once

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace game {

class BotCar;
class FakePlayer;
class FakePlayerss;
struct LevelData;

struct RivalPrefab {
  eng::SceneObject* lane = nullptr;  // parent of the bot and its target, beside the road
  BotCar* bot = nullptr;
  eng::SceneObject* positioner = nullptr;
};

struct FakePlayersPrefab {
  FakePlayerss* row = nullptr;
  FakePlayer* players[3] = {};
};

// The rival car on a lane beside the road ("Track/BotLane/BotCar"), with nitro and roller
// models for levels 0 to 4; it keeps between the rest marker and the finish.
RivalPrefab BuildBotCar(eng::World& world, eng::SceneObject& track, const LevelData& level);

// A row of three simulated players ("FakePlayers") on a screen-space canvas, under the money
// widget; it hides itself unless "competition_enabled" is on.
FakePlayersPrefab BuildFakePlayers(eng::World& world, eng::SceneObject& canvas);

}  // namespace game
