/*
 * Loads the first level once, then resizes the screen several times and compares rectangles in
 * screen pixels. The car and the board are reduced to the boxes around their projected meshes,
 * while the hints bring their own rectangles from the interface layout. Both must be brought up to
 * date for the new size before they are compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/Scenes.h"

namespace {

// The screen box of every mesh under `root`, from the corners of each unit mesh.
eng::ScreenRect Projected(eng::World& world, const eng::SceneObject& root) {
  const eng::Camera& camera = *eng::Camera::Main(world);
  // The bounds start inside out, so the first point sets both. With no mesh under the root the
  // size stays hugely negative.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const eng::MeshRenderer* r : root.GetComponentsInChildren<eng::MeshRenderer>()) {
    const glm::mat4& m = r->transform().localToWorld();
    for (int i = 0; i < 8; ++i) {
      // The three lowest bits of i pick the sides: i = 5 is binary 101 and gives x +0.5, y -0.5, z
      // +0.5.
      const glm::vec3 corner{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
      const glm::vec2 p(camera.WorldToScreenPoint(glm::vec3(m * glm::vec4(corner, 1.0f))));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  // The box is at least as large as the outline of the meshes, so a hint may fail by touching an
  // empty corner of it, but cannot cover a mesh unnoticed.
  return {lo, hi - lo};
}

// Strict comparisons: rectangles that only share an edge do not overlap.
bool Overlap(const eng::ScreenRect& a, const eng::ScreenRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Each lesson hint, shown, lies on the screen over neither the car nor the board, on a phone
// screen from 3:4 to 9:21.
TEST(HintPlacementTest, NoLessonHintCoversTheCarOrTheBoard) {
  eng::Log::SetEcho(false);
  eng::MemoryStore store;
  eng::World world{store};
  eng::Scenario scenario;
  game::InstallGame(world, scenario, eng::Options{});
  world.LoadSceneNow(0);
  world.Frame(1.0f / 60.0f);
  world.LoadSceneNow(game::kFirstLevelScene);
  world.Frame(1.0f / 60.0f);

  eng::Input& input = *world.GetSystem<eng::Input>();
  eng::Interface& ui = *world.GetSystem<eng::Interface>();
  for (glm::vec2 screen : {glm::vec2(1536, 2048), glm::vec2(1080, 1920), glm::vec2(1080, 2400),
                           glm::vec2(1080, 2520)}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.y)) + " tall");
    // The input and the interface are each told the size. The frame then lets the camera and board
    // follow, and Layout places the hints, so the rectangles must be read after both.
    input.SetScreenSize(screen);
    ui.SetScreenSize(screen);
    world.Frame(1.0f / 60.0f);
    ui.Layout();
    const eng::ScreenRect car = Projected(world, *world.FindPath("Track/Car"));
    const eng::ScreenRect board = Projected(world, *world.FindPath("Board"));
    // An empty inside-out box overlaps nothing and would let the checks below pass, so a plausible
    // width is required first.
    ASSERT_GT(car.size.x, 100.0f);
    ASSERT_GT(board.size.x, 500.0f);
    for (const char* hint : {"TapHint", "UpgradeHint", "Tutorial1", "Tutorial2"}) {
      const eng::ScreenRect r = world.FindPath(std::string("LevelCanvas/") + hint)
                                    ->GetComponent<eng::RectTransform>()
                                    ->screenRect();
      // A hint may touch the edge of the screen but not cross it.
      EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max().x <= screen.x && r.max().y <= screen.y)
          << hint << " leaves the screen";
      EXPECT_FALSE(Overlap(r, car)) << hint << " covers the car";
      EXPECT_FALSE(Overlap(r, board)) << hint << " covers the board";
    }
  }
}

}  // namespace
