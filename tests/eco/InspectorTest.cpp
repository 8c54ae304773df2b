/*
 * Tests the inspector overlay in two ways: by comparing screenshots of the real game run
 * offscreen, and by feeding time scale edits straight to the panels. The picture tests need an
 * OpenGL context and skip without one; the panel test needs only a world in memory.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/InspectorPanels.h"
#include "engine/store/MemoryStore.h"
#include "tests/eco/EcoDir.h"
#include "tests/render/GameRun.h"

namespace {

// The offscreen window after a script that presses F1 `presses` times, as a picture.
class InspectorTest : public eco::EcoTest {
 protected:
  // Returns false only when no window could be made. Other failures are recorded as test failures
  // and still return true.
  bool Shot(int presses, gamerun::Picture& picture, const std::string& flags = "") {
    std::string script = "frames 10\n";
    for (int i = 0; i < presses; ++i)
      script += "key-down f1\nkey-up f1\n";
    script += "frames 4\n";
    // The suffix keeps the flagged run apart from the plain run with as many presses: shot0f.png
    // beside shot0.png. The data directory carries the name too, so no run sees another's save.
    const std::string name = "shot" + std::to_string(presses) + (flags.empty() ? "" : "f") + ".png";
    const auto run =
        gamerun::Run("--width 540 --height 960 --data-dir " + Path("data" + name) + " --script " +
                         gamerun::Write(dir / (name + ".scenario"), script) + " --screenshot " +
                         Path(name) + " " + flags,
                     true);
    if (run.code == gamerun::kNoWindow) return false;
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(picture.Load(dir / name)) << run.output;
    return true;
  }
};

// The share of pixels in the overlay's corner that differ between two pictures.
double Changed(const gamerun::Picture& a, const gamerun::Picture& b) {
  int changed = 0, all = 0;
  // Takes every fourth pixel each way, 115 x 135 = 15525 samples. The bounds assume the 540 x 960
  // window that Shot asks for.
  for (int y = 960 - 560; y < 960 - 20; y += 4) {
    for (int x = 12; x < 470; x += 4, ++all)
      changed += !gamerun::Near(a.At(x, y), b.At(x, y), 8);
  }
  return static_cast<double>(changed) / all;
}

TEST_F(InspectorTest, F1OpensTheOverlayOverTheGameAndClosesIt) {
  gamerun::Picture closed, open, reclosed, flagged;
  // Only the first shot may skip the test; once a window has worked, a later run without one is a
  // failure.
  if (!Shot(0, closed)) GTEST_SKIP() << "no OpenGL context offscreen";
  ASSERT_TRUE(Shot(1, open));
  ASSERT_TRUE(Shot(2, reclosed));
  ASSERT_TRUE(Shot(0, flagged, "--inspector"));
  // Open, its panel covers most of the top left; closed again, the game shows as before.
  EXPECT_GT(Changed(closed, open), 0.5);
  // One percent, about 155 samples, leaves room for small differences between separate runs.
  EXPECT_LT(Changed(closed, reclosed), 0.01);
  EXPECT_LT(Changed(open, flagged), 0.01) << "--inspector opens the same overlay at start";
}

TEST(InspectorPanelsTest, TheTimeScaleFieldTakesZeroToAHundredAndRefusesTheRest) {
  eng::Log::SetEcho(false);
  eng::MemoryStore store;
  eng::World world(store);
  eng::InspectorPanels panels;
  // The refused values come first, while the scale is still 1, so any that got through would show.
  // The accepted list then includes both limits, 0 and 100.
  for (float refused : {100.5f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
    panels.EditTimeScale(refused);
    panels.ApplyEdits(world);
    EXPECT_EQ(world.time().timeScale, 1.0f) << refused;
  }
  for (float taken : {100.0f, 0.0f, 2.5f}) {
    panels.EditTimeScale(taken);
    panels.ApplyEdits(world);
    EXPECT_EQ(world.time().timeScale, taken);
  }
}

}  // namespace
