/*
 * Checks that the camera and the board adapt to the screen's shape and to its safe area. The first
 * test calls the field of view calculation alone, with numbers worked out by hand. The others load
 * a real level, project the docks through the main camera and compare where they land as fractions
 * of the safe area, so one set of expected places serves each screen size.
 */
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
  // Half of the design's 60 degree field of view.
  const float tan30 = std::tan(glm::radians(30.0f));
  struct Case {
    glm::vec2 screen;
    eng::SafeInsets insets;
    float expectedTanHalf;
  };
  // The first three screens are as wide as 9:16 or wider and keep 60 degrees. On 900x2100, which
  // is 9:21, keeping the width takes 21/16 of the design's height. A right inset of 108 leaves
  // 1080 - 2 * 108 = 864, or 0.8 of the width.
  for (const Case& c :
       {Case{{1080, 1920}, {}, tan30}, Case{{1536, 2048}, {}, tan30}, Case{{1920, 1080}, {}, tan30},
        Case{{900, 2100}, {}, tan30 * 21 / 16}, Case{{1080, 2400}, {}, tan30 * 20 / 16},
        // The larger inset counts on both sides: 1920 - 2 * 96 of 1920.
        Case{{1080, 1920}, {96, 0, 40, 0}, tan30 / 0.9f},
        Case{{1080, 1920}, {0, 108, 0, 0}, tan30 / 0.8f}}) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    const float fov =
        eng::CameraFit::FieldOfViewFor(60.0f, 9.0f / 16.0f, eng::Screen::Viewport(c.screen),
                                       eng::Screen::SafeArea(c.screen, c.insets));
    // Compares tangents because the visible extent grows with the tangent of the half angle, not
    // with the angle.
    EXPECT_NEAR(std::tan(glm::radians(fov) * 0.5f), c.expectedTanHalf, 1e-4);
  }
}

// A level on a fresh store, on a screen of that size and insets.
struct Level {
  eng::MemoryStore store;
  eng::World world{store};
  eng::Scenario scenario;
  eng::Input* input = nullptr;

  // InstallGame has to come first, since the input system is fetched from the world after it. The
  // screen and insets are set before the scenes load, so the level starts with them.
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
    // Two rows of five: dock 7 is in column 2 of the second row, so it belongs at x = 0.1 + 0.2 *
    // 2 = 0.5 and y = 0.25.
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
    // Half the width seen at distance 1. The design gives tan(30) * 9 / 16, about 0.325, and the
    // small margin allows for rounding.
    const float halfWidth = std::tan(glm::radians(cam.fieldOfView) * 0.5f) * cam.aspect();
    EXPECT_GE(halfWidth, std::tan(glm::radians(30.0f)) * 9.0f / 16.0f - 1e-5f);
  }
}

TEST(BoardFramingTest, TurningTheScreenPlacesTheBoardAgain) {
  Level level({1080, 1920}, {});
  // The level is already running at the design's shape, so the single frame below has to move the
  // camera and the docks.
  level.input->SetScreenSize({1080, 2520});
  level.input->SetSafeInsets({120, 0, 60, 0});
  level.world.Frame(1.0f / 60.0f);
  level.ExpectDocksAtTheirPlaces();
  // 1080x2520 is 9:21, taller than the design, so the field of view has to open beyond 60 degrees.
  EXPECT_GT(eng::Camera::Main(level.world)->fieldOfView, 60.0f);
}

}  // namespace
}  // namespace game
