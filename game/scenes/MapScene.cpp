#include "game/scenes/MapScene.h"

#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "game/flow/MapSceneCam.h"
#include "game/scenes/Prefabs.h"

namespace game {

void BuildMapScene(eng::World& world) {
  using namespace prefab;
  eng::SceneObject& path = world.CreateObject("MapPath");
  auto& cam = world.CreateObject("MapCamera").AddComponent<MapSceneCam>();
  cam.object().SetTag("MainCamera");
  constexpr int kStops = 5;
  for (int i = 0; i < kStops; ++i) {
    eng::SceneObject& stop = world.CreateObject("Stop" + std::to_string(i), &path);
    stop.transform().SetLocalPosition({0.0f, 14.0f, -12.0f + 30.0f * static_cast<float>(i)});
    stop.transform().SetLocalEulerAngles({35.0f, 0.0f, 0.0f});
    cam.targets.push_back(&stop);
    eng::SceneObject& island = world.CreateObject("Island" + std::to_string(i), &path);
    island.transform().SetLocalPosition({0.0f, 0.0f, 30.0f * static_cast<float>(i)});
    island.transform().SetLocalScale({12.0f, 1.0f, 12.0f});
    island.AddComponent<eng::MeshRenderer>();
    cam.cars.push_back(&island);
  }
  cam.level = 0;
  cam.maxlevel = kStops;
  cam.goPseed = 40.0f;
  cam.rotateSpeed = 4.0f;
  cam.transform().SetLocalPosition(cam.targets[0]->transform().position());
  cam.transform().SetLocalRotation(cam.targets[0]->transform().rotation());

  eng::SceneObject& canvas = Canvas(world, "MapCanvas");
  const glm::vec4 blue{0.20f, 0.45f, 0.90f, 1.0f}, green{0.20f, 0.70f, 0.30f, 1.0f};
  eng::Button& up = Button(world, canvas, "UpButton", "Up", {1.0f, 0.5f}, {-130.0f, 120.0f},
                           {200.0f, 160.0f}, blue);
  eng::Button& down = Button(world, canvas, "DownButton", "Down", {1.0f, 0.5f}, {-130.0f, -120.0f},
                             {200.0f, 160.0f}, blue);
  eng::Button& play = Button(world, canvas, "PlayButton", "Play", {0.5f, 0.0f}, {0.0f, 180.0f},
                             {520.0f, 160.0f}, green);
  OnClick(up, cam, "TargetUp", [&cam] { cam.TargetUp(); });
  OnClick(down, cam, "TargetDown", [&cam] { cam.TargetDown(); });
  OnClick(play, cam, "LoadLevel", [&cam] { cam.LoadLevel(); });
}

}  // namespace game
