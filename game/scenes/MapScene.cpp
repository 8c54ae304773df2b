#include "game/scenes/MapScene.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/fx/Light.h"
#include "engine/fx/MeshRenderer.h"
#include "game/flow/MapSceneCam.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/Shapes.h"

namespace game {

void BuildMapScene(eng::World& world) {
  using namespace prefab;
  eng::SceneObject& sun = world.CreateObject("Sun");
  sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun.AddComponent<eng::Light>().kind = eng::LightKind::Directional;
  eng::SceneObject& path = world.CreateObject("MapPath");
  auto& cam = world.CreateObject("MapCamera").AddComponent<MapSceneCam>();
  cam.object().SetTag("MainCamera");
  cam.object().AddComponent<eng::Camera>().farClipPlane = 300.0f;
  Shape(world, path, "Sea", eng::MeshKind::Plane, {0.20f, 0.50f, 0.80f, 1.0f},
        {{0.0f, -0.6f, 60.0f}, {0.0f, 0.0f, 0.0f}, {200.0f, 1.0f, 300.0f}});
  constexpr int kStops = 5;
  for (int i = 0; i < kStops; ++i) {
    eng::SceneObject& stop = world.CreateObject("Stop" + std::to_string(i), &path);
    stop.transform().SetLocalPosition({0.0f, 14.0f, -12.0f + 30.0f * static_cast<float>(i)});
    stop.transform().SetLocalEulerAngles({35.0f, 0.0f, 0.0f});
    cam.targets.push_back(&stop);
    const float t = static_cast<float>(i) / static_cast<float>(kStops - 1);
    eng::SceneObject& island =
        Shape(world, path, "Island" + std::to_string(i), eng::MeshKind::Cylinder,
              {0.35f + 0.4f * t, 0.75f - 0.3f * t, 0.30f, 1.0f},
              {{0.0f, 0.0f, 30.0f * static_cast<float>(i)}, {}, {12.0f, 1.0f, 12.0f}});
    Shape(world, island, "Car", eng::MeshKind::Box, {0.15f, 0.35f, 0.90f, 1.0f},
          {{0.0f, 1.0f, 0.0f}, {0.0f, 30.0f * static_cast<float>(i), 0.0f}, {0.15f, 0.8f, 0.25f}});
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
