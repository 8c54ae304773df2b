#pragma once

#include <string>

#include "engine/fx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/obstacles/BallWall.h"
#include "game/obstacles/ObstacleController.h"
#include "game/obstacles/StonePart.h"
#include "tests/car/CarFixture.h"

namespace obstacletest {

// A record under `parent` with its stop marker `stopZ` along the track; filled while hidden,
// as a scene is, and listed in the car's obstacles.
inline game::ObstacleController& AddRecord(eng::World& w, eng::SceneObject& parent,
                                           game::CarLevelManager& car, const std::string& id,
                                           game::ObstacleType type, int level, float stopZ) {
  eng::SceneObject& o = w.CreateObject("Obstacle_" + id, &parent);
  o.SetActive(false);
  eng::SceneObject& stop = w.CreateObject("Stop", &o);
  stop.transform().SetLocalPosition({0.0f, 0.0f, stopZ});
  auto& rec = o.AddComponent<game::ObstacleController>();
  rec.level = level;
  rec.obstacleType = type;
  rec.id = id;
  rec.obstaclePos = &stop;
  car.obstacles.emplace_back(&rec);
  o.SetActive(true);
  return rec;
}

// The car scene of CarFixture with obstacle records and stone walls added in code. The car
// rests at local z 10 on the track; the track is the scene's root at the world origin.
struct ObstacleFixture : cartest::CarFixture {
  game::ObstacleController& Record(const std::string& id, game::ObstacleType type, int level,
                                   float stopZ) {
    return AddRecord(world, *track, *clm, id, type, level, stopZ);
  }

  // A wall of `parts` locked parts at z under `parent`, with its trigger and intact mesh.
  game::BallWall& Wall(eng::SceneObject& parent, int parts, float z,
                       game::ObstacleController* record) {
    eng::SceneObject& o = Child(parent, "Wall");
    o.SetTag("Stone");
    o.transform().SetLocalPosition({0.0f, 1.0f, z});
    o.AddComponent<eng::MeshRenderer>().SetEnabled(false);
    auto& trigger = o.AddComponent<eng::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {6.0f, 3.0f, 2.0f};
    auto& wall = o.AddComponent<game::BallWall>();
    wall.obsController = record;
    for (int i = 0; i < parts; ++i) {
      eng::SceneObject& p = Child(o, "Part" + std::to_string(i));
      p.SetTag("stonePart");
      p.transform().SetLocalPosition({-2.5f + 0.5f * static_cast<float>(i % 10),
                                      0.5f * static_cast<float>(i / 10) - 1.0f, 0.0f});
      p.AddComponent<eng::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
      p.AddComponent<eng::Rigidbody>().constraints = eng::RigidbodyConstraints::FreezeAll;
      p.AddComponent<game::StonePart>().stone = &wall;
      wall.childs.emplace_back(&p);
    }
    return wall;
  }

  static bool Locked(eng::SceneObject& part) {
    return part.GetComponent<eng::Rigidbody>()->constraints == eng::RigidbodyConstraints::FreezeAll;
  }
};

}  // namespace obstacletest
