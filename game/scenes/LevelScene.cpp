#include "game/scenes/LevelScene.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/flow/MapButton.h"
#include "game/scenes/Prefabs.h"

namespace game {

void BuildLevelScene(eng::World& world, int number) {
  using namespace prefab;
  eng::SceneObject& track = world.CreateObject("Track");
  eng::SceneObject& finish = world.CreateObject("Finish", &track);
  finish.SetTag("Finish");
  finish.transform().SetLocalPosition({0.0f, 1.0f, 60.0f + 20.0f * static_cast<float>(number)});
  auto& trigger = finish.AddComponent<eng::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {8.0f, 4.0f, 1.0f};

  eng::SceneObject& canvas = Canvas(world, "LevelCanvas");
  auto& map = canvas.AddComponent<MapButton>();
  eng::Button& mapButton = Button(world, canvas, "MapButton", "Map", {0.0f, 1.0f},
                                  {110.0f, -110.0f}, {160.0f, 120.0f}, {0.9f, 0.6f, 0.2f, 1.0f});
  OnClick(mapButton, map, "loadMapScene", [&map] { map.loadMapScene(); });
}

}  // namespace game
