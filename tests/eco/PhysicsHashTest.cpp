#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/runner/StateHash.h"
#include "engine/store/MemoryStore.h"

namespace {

using eng::SceneObject;

// A fixed physics scene: a stack of boxes, a ball thrown into it and a car that drives and
// steers on four wheels, three seconds at the physics step.
std::string PhysicsSceneHash() {
  eng::MemoryStore store;
  eng::World world(store);
  world.AddSystem(std::make_unique<eng::Physics>());
  SceneObject& ground = world.CreateObject("ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<eng::BoxCollider>().size = {40, 1, 40};
  for (int i = 0; i < 3; ++i) {
    SceneObject& box = world.CreateObject("box");
    box.transform().SetPosition({0.1f * static_cast<float>(i), 0.5f + 1.01f * i, 4});
    box.AddComponent<eng::BoxCollider>().size = {1, 1, 1};
    box.AddComponent<eng::Rigidbody>().mass = 2;
  }
  SceneObject& ball = world.CreateObject("ball");
  ball.transform().SetPosition({-6, 1, 4});
  ball.AddComponent<eng::SphereCollider>().radius = 0.5f;
  ball.AddComponent<eng::Rigidbody>().velocity = {9, 2, 0};

  SceneObject& car = world.CreateObject("car");
  car.transform().SetPosition({0, 1.0f, -4});
  car.AddComponent<eng::BoxCollider>().size = {2, 0.5f, 4};
  car.AddComponent<eng::Rigidbody>().mass = 1000;
  std::vector<eng::WheelCollider*> wheels;
  for (const float z : {1.5f, -1.5f}) {
    for (const float x : {-1.0f, 1.0f}) {
      SceneObject& w = world.CreateObject("wheel", &car);
      w.transform().SetLocalPosition({x, 0, z});
      wheels.push_back(&w.AddComponent<eng::WheelCollider>());
    }
  }
  for (int frame = 0; frame < 150; ++frame) {
    if (frame == 50) {
      for (auto* w : wheels)
        w->motorTorque = 600;
      wheels[0]->steerAngle = wheels[1]->steerAngle = 15;
    }
    world.Frame(0.02f);
  }
  return eng::HashText(eng::HashState(world));
}

// Pinned from the simulation as it is: any change to the physics' results changes it. A
// deliberate change of behaviour updates it: run this test, check the new behaviour is
// wanted, and paste the hash the failure prints.
TEST(PhysicsHashTest, AFixedSceneEndsInThePinnedState) {
  EXPECT_EQ(PhysicsSceneHash(), "3aec79a6d1bc567d");
}

}  // namespace
