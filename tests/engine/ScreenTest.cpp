/*
 * Checks how a screen size becomes the viewport and safe area, and how the camera, touch input and
 * canvases keep to them. The first tests call the static Screen functions directly; the fixture
 * tests build a World whose Input holds the screen size and insets the other systems work from.
 * Pointer events are fed first and take effect at the next ReadInput, so the two calls alternate.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"

namespace {

using eng::SafeInsets;
using eng::Screen;
using eng::ScreenRect;

void ExpectRect(const ScreenRect& r, glm::vec2 min, glm::vec2 size) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3);
  EXPECT_NEAR(r.min.y, min.y, 1e-3);
  EXPECT_NEAR(r.size.x, size.x, 1e-3);
  EXPECT_NEAR(r.size.y, size.y, 1e-3);
}

// A screen wider than 3:4 keeps its height and gets bars at the sides. For 844x390 the width is
// 390 * 3 / 4 = 292.5, cut to 292, and the left bar is (844 - 292) / 2 = 276. At 1537x2048 one
// pixel is spare and the left edge stays at 0, not 0.5.
TEST(ScreenTest, ViewportIsTheWholePortraitScreenAndACentred3To4OnAWideOne) {
  struct Case {
    glm::vec2 screen, min, size;
  };
  const Case cases[] = {
      {{1080, 2400}, {0, 0}, {1080, 2400}}, {{1536, 2048}, {0, 0}, {1536, 2048}},
      {{844, 390}, {276, 0}, {292, 390}},   {{2048, 1536}, {448, 0}, {1152, 1536}},
      {{1537, 2048}, {0, 0}, {1536, 2048}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    ExpectRect(Screen::Viewport(c.screen), c.min, c.size);
  }
}

TEST(ScreenTest, SafeAreaIsTheViewportLessTheInsets) {
  // The first inset cuts the top and the third the bottom, with y counted upwards: the area starts
  // at 34 and is 2400 - 47 - 34 = 2319 high.
  ExpectRect(Screen::SafeArea({1080, 2400}, {47, 0, 34, 0}), {0, 34}, {1080, 2319});
  // Landscape: a side notch falls in the bar; the top and bottom ones cut the viewport.
  ExpectRect(Screen::SafeArea({844, 390}, {10, 0, 21, 47}), {276, 21}, {292, 359});
  // Insets that leave too little fall back to the whole viewport.
  ExpectRect(Screen::SafeArea({360, 640}, {400, 0, 0, 0}), {0, 0}, {360, 640});
  // A negative inset also gives the whole viewport instead of an area larger than it.
  ExpectRect(Screen::SafeArea({360, 640}, {-5, 0, 0, 0}), {0, 0}, {360, 640});
}

TEST(ScreenTest, ParsesTheFlagAndNamesItWhenItIsWrong) {
  SafeInsets insets;
  EXPECT_EQ(Screen::ParseInsets("47,0,34.5,0", {1080, 2400}, insets), "");
  EXPECT_EQ(insets, (SafeInsets{47, 0, 34.5f, 0}));
  for (const char* bad : {"", "47", "47,0,34", "47,0,34,0,1", "47,0,-3,0", "a,0,0,0", "47 0 34 0",
                          "47,0,34,0,", "nan,0,0,0", "inf,0,0,0", "1300,0,1300,0"}) {
    SCOPED_TRACE(bad);
    // Starts with recognisable values so that a parser which fills some fields before it fails is
    // caught.
    SafeInsets out{1, 2, 3, 4};
    const std::string error = Screen::ParseInsets(bad, {1080, 2400}, out);
    EXPECT_NE(error.find("--safe-area"), std::string::npos) << error;
    EXPECT_EQ(out, (SafeInsets{1, 2, 3, 4}));
  }
}

class ScreenWorldTest : public ::testing::Test {
 protected:
  ScreenWorldTest() {
    // The size is set before the camera exists; the tests below expect 844x390, whose viewport is
    // x 276 to 568.
    input.SetScreenSize({844, 390});
    eng::SceneObject& o = world.CreateObject("cam");
    o.SetTag(eng::Camera::kMainCameraTag);
    camera = &o.AddComponent<eng::Camera>();
  }
  eng::MemoryStore store;
  eng::World world{store};
  eng::Input& input = world.AddSystem(std::make_unique<eng::Input>());
  eng::Camera* camera = nullptr;
};

TEST_F(ScreenWorldTest, ALandscapeCameraProjectsIntoTheViewport) {
  EXPECT_NEAR(camera->aspect(), 292.0f / 390.0f, 1e-6);
  const glm::vec3 ahead = camera->WorldToScreenPoint({0, 0, 10});
  // A point straight ahead lands in the middle of the viewport, 276 + 292 / 2 = 422.
  EXPECT_NEAR(ahead.x, 276 + 146, 1e-3);
  // The right edge of the view lands on the viewport's right edge, not the screen's.
  const float right = 10.0f * std::tan(glm::radians(30.0f)) * camera->aspect();
  EXPECT_NEAR(camera->WorldToScreenPoint({right, 0, 10}).x, 276 + 292, 1e-2);
  const glm::vec3 p{0.7f, -0.4f, 6.0f};
  const glm::vec3 s = camera->WorldToScreenPoint(p);
  // The z that WorldToScreenPoint returns goes back in unchanged, as the depth that makes the
  // round trip possible.
  const glm::vec3 back = camera->ScreenToWorldPoint(s);
  EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-4);
}

TEST_F(ScreenWorldTest, APressInTheBarsOrUnderANotchMakesNoTouchUntilItLifts) {
  // x = 100 lies in the left bar, which ends at 276.
  input.FeedPointer(0, {100, 200}, true);
  input.ReadInput(world);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.pointerWentDown());
  // Dragged into the game it still is nothing; lifted and pressed again inside, it counts.
  input.FeedPointer(0, {400, 200}, true);
  input.ReadInput(world);
  EXPECT_EQ(input.touchCount(), 0);
  input.FeedPointer(0, {400, 200}, false);
  input.ReadInput(world);
  input.FeedPointer(0, {400, 200}, true);
  input.ReadInput(world);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, eng::TouchPhase::Began);
  input.FeedPointer(0, {400, 200}, false);
  input.ReadInput(world);
  EXPECT_TRUE(input.pointerWentUp());
  // Under a notch a press is nothing either.
  input.SetSafeInsets({40, 0, 0, 0});
  // The point is inside the viewport sideways, but the 40 pixel top inset ends the safe area at
  // 390 - 40 = 350, below y = 370.
  input.FeedPointer(0, {400, 370}, true);
  input.ReadInput(world);
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(ScreenWorldTest, CanvasesFillTheSafeArea) {
  input.SetScreenSize({1080, 2400});
  input.SetSafeInsets({47, 0, 34, 0});
  auto& ui = world.AddSystem(std::make_unique<eng::Interface>(world));
  eng::SceneObject& o = world.CreateObject("Canvas");
  auto& canvas = o.AddComponent<eng::Canvas>();
  canvas.screenMatchMode = eng::ScreenMatchMode::Expand;
  ui.ReadInput(world);
  EXPECT_NEAR(canvas.size().y, 2319, 1e-3);
  EXPECT_NEAR(o.transform().position().y, 34 + 2319 / 2.0f, 1e-3);
  // A backdrop covers the notch and the home indicator too; what is on it keeps to the canvas.
  eng::SceneObject& shade = world.CreateObject("Shade", &o);
  auto& r = shade.AddComponent<eng::RectTransform>();
  r.anchorMin = glm::vec2(0.0f);
  r.anchorMax = glm::vec2(1.0f);
  r.sizeDelta = glm::vec2(0.0f);
  // With bleed the screen rectangle grows to the full 2400 pixels, while size() stays at the
  // canvas height of 2319, so children laid out in it do not move under the notch.
  r.bleed = true;
  ui.ReadInput(world);
  EXPECT_NEAR(r.screenRect().min.y, 0, 1e-3);
  EXPECT_NEAR(r.screenRect().max().y, 2400, 1e-3);
  EXPECT_NEAR(r.size().y, 2319, 1e-3);
  // Turned to landscape: the canvas keeps to the viewport.
  input.SetScreenSize({844, 390});
  input.SetSafeInsets({});
  ui.ReadInput(world);
  EXPECT_NEAR(o.transform().position().x, 276 + 146, 1e-3);
  // Canvas size is in canvas units; times the scale factor it gives pixels, here the viewport's
  // width of 292.
  EXPECT_NEAR(canvas.size().x * canvas.scaleFactor(), 292, 1e-3);
}

}  // namespace
