#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraFit.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "game/scenes/GameSetup.h"

namespace game {
namespace {

TEST(CameraFitTest, KeepsTheDesignsWidthOnATallerScreenAndItsHeightOnAWiderOne) {
  const float tan30 = std::tan(glm::radians(30.0f));
  struct Case {
    float aspect, expectedTanHalf;
  };
  for (const Case& c :
       {Case{9.0f / 16.0f, tan30}, Case{0.75f, tan30}, Case{1.5f, tan30},
        Case{9.0f / 21.0f, tan30 * 21.0f / 16.0f}, Case{9.0f / 20.0f, tan30 * 20.0f / 16.0f}}) {
    const float fov = eng::CameraFit::FieldOfViewFor(60.0f, 9.0f / 16.0f, c.aspect);
    EXPECT_NEAR(std::tan(glm::radians(fov) * 0.5f), c.expectedTanHalf, 1e-5) << c.aspect;
  }
  EXPECT_EQ(eng::CameraFit::FieldOfViewFor(60.0f, 9.0f / 16.0f, 0.0f), 60.0f);
}

// A level on a fresh store, on a screen of that size and insets.
struct Level {
  eng::MemoryStore store;
  eng::World world{store};
  eng::Scenario scenario;
  eng::Input* input = nullptr;

  Level(glm::vec2 screen, eng::SafeInsets insets) {
    eng::Log::SetEcho(false);
    InstallGame(world, scenario, eng::Options{});
    input = world.GetSystem<eng::Input>();
    input->SetScreenSize(screen);
    input->SetSafeInsets(insets);
    world.LoadSceneNow(0);
    world.LoadSceneNow(3);
    world.Frame(1.0f / 60.0f);
  }
  ~Level() { world.Shutdown(); }

  glm::vec2 DockOnScreen(int i) {
    eng::SceneObject* dock = world.FindPath("Board/Dock" + std::to_string(i));
    return glm::vec2(eng::Camera::Main(world)->WorldToScreenPoint(dock->transform().position()));
  }
  // Where each dock's centre lies as a fraction of the safe area.
  void ExpectDocksAtTheirPlaces() {
    const eng::ScreenRect safe = eng::Screen::SafeAreaIn(world);
    for (int i = 0; i < 10; ++i) {
      const glm::vec2 f = (DockOnScreen(i) - safe.min) / safe.size;
      EXPECT_NEAR(f.x, 0.1f + 0.2f * static_cast<float>(i % 5), 1e-3) << "dock " << i;
      EXPECT_NEAR(f.y, i < 5 ? 0.40625f : 0.25f, 1e-3) << "dock " << i;
    }
  }
};

TEST(BoardFramingTest, TheDocksKeepTheirPlacesInTheSafeAreaOnEveryScreen) {
  struct Case {
    glm::vec2 screen;
    eng::SafeInsets insets;
  };
  for (const Case& c : {Case{{1080, 1920}, {}}, Case{{1080, 2400}, {47, 0, 34, 0}},
                        Case{{1170, 2532}, {141, 0, 102, 0}}, Case{{1536, 2048}, {}},
                        Case{{844, 390}, {0, 47, 21, 47}}}) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    Level level(c.screen, c.insets);
    level.ExpectDocksAtTheirPlaces();
    // The camera shows the design's width across whatever the height.
    const eng::Camera& cam = *eng::Camera::Main(level.world);
    const float halfWidth = std::tan(glm::radians(cam.fieldOfView) * 0.5f) * cam.aspect();
    EXPECT_GE(halfWidth, std::tan(glm::radians(30.0f)) * 9.0f / 16.0f - 1e-5f);
  }
}

TEST(BoardFramingTest, TurningTheScreenPlacesTheBoardAgain) {
  Level level({1080, 1920}, {});
  level.input->SetScreenSize({1080, 2520});
  level.input->SetSafeInsets({120, 0, 60, 0});
  level.world.Frame(1.0f / 60.0f);
  level.ExpectDocksAtTheirPlaces();
  EXPECT_GT(eng::Camera::Main(level.world)->fieldOfView, 60.0f);
}

}  // namespace
}  // namespace game
