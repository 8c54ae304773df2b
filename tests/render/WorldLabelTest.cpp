/*
 * Draws labels placed in the world with a real renderer and examines the frame read back, to check
 * where they land, how large they are and what paints over them. Each test creates its objects,
 * calls Frames and only then looks at pixels, since the helpers read the buffer that Frames fills.
 * Expected positions come from projecting through the fixture's own camera.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/render/GlErrors.h"
#include "engine/render/WorldLabels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/render/RenderTestScene.h"

namespace {

using eng::SceneObject;

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// A camera at the origin looking down +z at nothing but the sky, so every label stands out.
class WorldLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!w.ok()) GTEST_SKIP() << "no OpenGL 3.3 context on this machine: " << w.error;
    eng::GlErrors::Reset();
    SceneObject& cam = w.world->CreateObject("Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<eng::Camera>();
  }

  SceneObject& Label(glm::vec3 position, SceneObject* parent = nullptr) {
    SceneObject& o = w.world->CreateObject("Label", parent);
    o.transform().SetPosition(position);
    return o;
  }

  // The result is used directly with At, so its y must count from the bottom as well.
  glm::vec2 Screen(glm::vec3 p) const { return glm::vec2(camera->WorldToScreenPoint(p)); }

  // Limits rather than equality let slight colour shifts pass, but a pixel half red and half
  // white, about (255, 128, 128), is not red.
  bool Red(int x, int y) const {
    const glm::ivec3 c = w.At(x, y);
    return c.r > 200 && c.g < 60 && c.b < 60;
  }
  // The red pixels along the row through a point.
  int RedWidth(glm::vec2 through) const {
    int n = 0;
    for (int x = 0; x < w.kWidth; ++x)
      n += Red(x, static_cast<int>(through.y)) ? 1 : 0;
    return n;
  }
  // Only red and green are compared, and their differences must sum to more than 30: 16 + 15
  // counts, 15 + 15 does not.
  int Changed(const std::vector<uint8_t>& before) const {
    int n = 0;
    for (size_t i = 0; i < before.size(); i += 4)
      n += std::abs(before[i] - w.pixels[i]) + std::abs(before[i + 1] - w.pixels[i + 1]) > 30;
    return n;
  }

  rendertest::OffscreenWorld w;
  eng::Camera* camera = nullptr;
};

TEST_F(WorldLabelTest, TextInFrontOfTheCameraDrawsWhereItProjectsAndNotBehind) {
  w.Frames(1);
  // A copy of the sky alone, because the next call to Frames overwrites the buffer.
  const std::vector<uint8_t> empty = w.pixels;

  SceneObject& o = Label({1.0f, 0.5f, 6.0f});
  auto& text = o.AddComponent<eng::Text>();
  text.text = "888";
  text.fontSize = 60;
  text.color = {0.05f, 0.05f, 0.05f, 1.0f};
  w.Frames(1);
  EXPECT_EQ(w.renderer->stats().worldLabels, 1);
  // Dark glyph pixels near the projected point, and nowhere far from it.
  const glm::vec2 at = Screen(o.transform().position());
  int near = 0, far = 0;
  for (int y = 0; y < w.kHeight; ++y) {
    for (int x = 0; x < w.kWidth; ++x) {
      // The text's 0.05 is about 13 of 255, below the limit of 60. For far to stay 0 the sky's red
      // must be at least 60 everywhere.
      const bool dark = w.At(x, y).r < 60;
      const bool close = std::abs(x - at.x) < 60 && std::abs(y - at.y) < 30;
      (close ? near : far) += dark ? 1 : 0;
    }
  }
  EXPECT_GT(near, 100);
  EXPECT_EQ(far, 0);

  // Behind the camera, or switched off, it leaves the sky alone.
  o.transform().SetPosition({1.0f, 0.5f, -6.0f});
  w.Frames(1);
  EXPECT_EQ(w.renderer->stats().worldLabels, 0);
  EXPECT_EQ(Changed(empty), 0);
  // Back in front of the camera, so that only the disabled component can explain the missing text.
  o.transform().SetPosition({1.0f, 0.5f, 6.0f});
  text.SetEnabled(false);
  w.Frames(1);
  EXPECT_EQ(Changed(empty), 0);
  EXPECT_EQ(eng::GlErrors::count(), 0);
}

TEST_F(WorldLabelTest, RectTransformSizeIsInCanvasReferencePixels) {
  SceneObject& o = Label({0.0f, 0.0f, 5.0f});
  o.AddComponent<eng::Image>().color = kRed;
  auto& rect = o.AddComponent<eng::RectTransform>();
  rect.sizeDelta = {200.0f, 100.0f};
  w.Frames(1);
  // The 540 x 960 window is half the reference, at any distance.
  const glm::vec2 at = Screen(o.transform().position());
  // 200 reference pixels at half scale are 100 on screen, give or take the edges.
  EXPECT_NEAR(RedWidth(at), 100, 2);
  o.transform().SetPosition({0.0f, 0.0f, 20.0f});
  w.Frames(1);
  // The label moved along the camera's axis, so it still projects to the same point and the old
  // row can be reused.
  EXPECT_NEAR(RedWidth(at), 100, 2);
  // The pivot sits on the projected point.
  rect.pivot = {0.0f, 0.5f};
  w.Frames(1);
  // With pivot x = 0 the left edge lies on the point, and red runs from there about 100 pixels to
  // the right.
  EXPECT_TRUE(Red(static_cast<int>(at.x) + 5, static_cast<int>(at.y)));
  EXPECT_FALSE(Red(static_cast<int>(at.x) - 5, static_cast<int>(at.y)));
}

TEST_F(WorldLabelTest, WithoutRectTransformTheLabelHasAWorldSizeThatShrinksWithDistance) {
  SceneObject& o = Label({0.0f, 0.0f, 0.0f});
  o.AddComponent<eng::Image>().color = kRed;
  // Half the label's width in world units, for projecting its left and right edges.
  const float half =
      0.5f * eng::WorldLabels::kDefaultImageSize.x / eng::WorldLabels::kReferencePixelsPerUnit;
  for (const float depth : {2.0f, 4.0f, 8.0f}) {
    const glm::vec3 p{0.0f, 0.0f, depth};
    o.transform().SetPosition(p);
    w.Frames(1);
    // Both edges lie at the label's depth, so each doubling of the depth halves the expected
    // width.
    const float expected =
        Screen(p + glm::vec3(half, 0, 0)).x - Screen(p - glm::vec3(half, 0, 0)).x;
    EXPECT_NEAR(RedWidth(Screen(p)), expected, 2.0f) << "at depth " << depth;
  }
}

TEST_F(WorldLabelTest, CanvasElementsAreNotWorldLabelsAndPaintOverThem) {
  SceneObject& o = Label({0.0f, 0.0f, 5.0f});
  o.AddComponent<eng::Image>().color = kRed;
  o.AddComponent<eng::RectTransform>().sizeDelta = {200.0f, 200.0f};
  SceneObject& canvas = w.world->CreateObject("Canvas");
  canvas.AddComponent<eng::Canvas>();
  SceneObject& cover = w.world->CreateObject("Cover", &canvas);
  cover.AddComponent<eng::RectTransform>().sizeDelta = {100.0f, 100.0f};
  cover.AddComponent<eng::Image>().color = {0.0f, 0.0f, 1.0f, 1.0f};
  w.Frames(2);
  EXPECT_EQ(w.renderer->stats().worldLabels, 1);
  const glm::ivec2 centre{w.kWidth / 2, w.kHeight / 2};
  EXPECT_TRUE(rendertest::Near(w.At(centre.x, centre.y), {0, 0, 255}, 3));
  // At half scale the cover reaches 25 pixels from the centre and the label 50, so 40 pixels out
  // the label shows.
  EXPECT_TRUE(Red(centre.x + 40, centre.y));
}

}  // namespace
