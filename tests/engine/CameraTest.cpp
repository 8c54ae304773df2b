/*
 * Checks the camera's mapping between world and screen against worked numbers and against its own
 * inverse. The tests project points, turn the results back into points and rays, and compare both
 * with the view and projection matrices. The fixture installs no input system, so the screen is
 * 1080 x 1920 until a test adds one with another size.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"

namespace {

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    eng::SceneObject& o = world.CreateObject("cam");
    o.SetTag("MainCamera");
    camera = &o.AddComponent<eng::Camera>();
  }
  eng::MemoryStore store;
  eng::World world{store};
  eng::Camera* camera = nullptr;
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, MainIsFoundByTag) {
  EXPECT_EQ(eng::Camera::Main(world), camera);
  camera->object().SetTag("Untagged");
  EXPECT_EQ(eng::Camera::Main(world), nullptr);
}

TEST_F(CameraTest, LooksAlongZWithXToTheRightOfAPortraitScreen) {
  const glm::vec3 ahead = camera->WorldToScreenPoint({0, 0, 10});
  // The middle of 1080 x 1920; z carries the distance in front of the camera.
  ExpectNear(ahead, {540, 960, 10}, 1e-3f);
  const glm::vec3 right = camera->WorldToScreenPoint({1, 0, 10});
  EXPECT_GT(right.x, 540.0f);
  EXPECT_NEAR(right.y, 960.0f, 1e-3f);
  EXPECT_GT(camera->WorldToScreenPoint({0, 1, 10}).y, 960.0f);
  // The top edge of the view at depth d is d * tan(fov / 2) above the axis.
  const float top = 10.0f * std::tan(glm::radians(30.0f));
  // Half of a 60 degree field of view: 10 x tan 30 is about 5.77, which lands on the top edge.
  // Screen y grows upwards.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, top, 10}).y, 1920.0f, 1e-2f);
}

TEST_F(CameraTest, WorldAndScreenRoundTripForAPlacedCamera) {
  camera->transform().SetPosition({3, 8, -12});
  camera->transform().SetEulerAngles({30, 20, 0});
  for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(4, -1, 6), glm::vec3(-5, 2, 20)}) {
    const glm::vec3 s = camera->WorldToScreenPoint(p);
    EXPECT_GT(s.z, 0.0f);
    ExpectNear(camera->ScreenToWorldPoint(s), p, 1e-3f);
    // The ray through the screen point passes through the world point.
    const eng::Ray ray = camera->ScreenPointToRay({s.x, s.y});
    // The distance along the ray to the foot of the perpendicular from p. The point found there
    // equals p only if the direction has length one and the ray really runs through p.
    const float along = glm::dot(p - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), p, 1e-3f);
    // The matrices a renderer uses agree with the projection.
    const glm::vec4 clip =
        camera->ProjectionMatrix(camera->aspect()) * camera->ViewMatrix() * glm::vec4(p, 1.0f);
    EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 1080.0f, s.x, 1e-2f);
    EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 1920.0f, s.y, 1e-2f);
    // Depth after the divide runs from 0 to 1, not from -1 to 1.
    EXPECT_GE(clip.z / clip.w, 0.0f);
    EXPECT_LE(clip.z / clip.w, 1.0f);
  }
}

TEST_F(CameraTest, ScreenSizeComesFromInput) {
  EXPECT_EQ(eng::Camera::ScreenSize(world), glm::vec2(1080, 1920));
  world.AddSystem(std::make_unique<eng::Input>()).SetScreenSize({640, 480});
  EXPECT_EQ(eng::Camera::ScreenSize(world), glm::vec2(640, 480));
  // Half of 640 x 480: the projection takes up the new size without any change to the camera.
  ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {320, 240, 5}, 1e-3f);
}

}  // namespace
