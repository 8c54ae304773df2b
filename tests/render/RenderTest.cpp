#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/fx/Light.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/PostProcess.h"
#include "engine/fx/RenderSettings.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/GlErrors.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/render/RenderTestScene.h"

namespace {

using eng::SceneObject;
using rendertest::Near;

// A new material per call, so recolouring one object cannot change another.
std::shared_ptr<eng::Material> Colour(glm::vec4 c) {
  auto m = std::make_shared<eng::Material>();
  m->SetColor(c);
  return m;
}

// A camera over a red box on a grey ground, a light, and a canvas with a green button that
// says "BUY" and a money label at the top.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Checked before w.world is dereferenced; the skip also keeps the test body from running.
    if (!w.ok()) GTEST_SKIP() << "no OpenGL 3.3 context on this machine: " << w.error;
    // The count is shared by the whole process, so errors from an earlier test would otherwise
    // fail this one.
    eng::GlErrors::Reset();
    eng::World& world = *w.world;

    SceneObject& cam = world.CreateObject("Camera");
    cam.SetTag("MainCamera");
    // The camera stands at z -7 and looks toward positive z, tilted down 18 degrees, so the box at
    // the origin is in view.
    cam.transform().SetPosition({0.0f, 3.0f, -7.0f});
    cam.transform().SetEulerAngles({18.0f, 0.0f, 0.0f});
    camera = &cam.AddComponent<eng::Camera>();

    SceneObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    sun.AddComponent<eng::Light>().kind = eng::LightKind::Directional;

    box = &world.CreateObject("Box");
    // A unit box scaled by 2 reaches 1 below its centre, so at height 1 it stands exactly on the
    // ground at 0.
    box->transform().SetPosition({0.0f, 1.0f, 0.0f});
    box->transform().SetLocalScale(glm::vec3(2.0f));
    box->AddComponent<eng::MeshRenderer>().SetSharedMaterial(Colour({0.9f, 0.15f, 0.1f, 1.0f}));

    SceneObject& ground = world.CreateObject("Ground");
    // The plane mesh is one unit square, so the scale is its size: 20 wide and 40 deep.
    ground.transform().SetLocalScale({20.0f, 1.0f, 40.0f});
    auto& plane = ground.AddComponent<eng::MeshRenderer>();
    plane.mesh = eng::MeshKind::Plane;
    plane.SetSharedMaterial(Colour({0.45f, 0.45f, 0.5f, 1.0f}));

    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    SceneObject& button = Element("Buy", canvas, {0.5f, 0.0f}, {0.0f, 200.0f}, {400.0f, 160.0f});
    button.AddComponent<eng::Image>().color = kButton;
    buttonRect = button.GetComponent<eng::RectTransform>();
    // The label covers the whole button, with its text in the middle, which leaves the button's
    // edges plain for the colour check.
    SceneObject& label = Element("Label", &button, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 160.0f});
    buyText = &label.AddComponent<eng::Text>();
    buyText->text = "BUY";
    buyText->fontSize = 90;
    SceneObject& money = Element("Money", canvas, {0.5f, 1.0f}, {0.0f, -150.0f}, {700.0f, 150.0f});
    moneyText = &money.AddComponent<eng::Text>();
    moneyText->text = "1234 $";
    moneyText->fontSize = 100;
    moneyText->color = {0.1f, 0.1f, 0.1f, 1.0f};
    moneyRect = money.GetComponent<eng::RectTransform>();
  }

  // Adds an interface element of a fixed size. With both anchors on one point, sizeDelta is the
  // whole size and the position is an offset from that point: anchor (0.5, 1) with y -150 is 150
  // reference pixels below the top middle. The world owns the object returned.
  SceneObject& Element(const std::string& name, SceneObject* parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size) {
    SceneObject& o = w.world->CreateObject(name, parent);
    auto& r = o.AddComponent<eng::RectTransform>();
    r.anchorMin = r.anchorMax = anchor;
    r.sizeDelta = size;
    r.SetAnchoredPosition(position);
    return o;
  }

  // Pixels inside `r` that differ between two frames.
  int Changed(const std::vector<uint8_t>& before, const eng::ScreenRect& r) const {
    // Compares with the latest frame in w.pixels, so `before` must be a copy taken before the last
    // Frames call. The rectangle is not clipped and has to lie on the screen.
    int n = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max().y); ++y) {
      for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max().x); ++x) {
        // Row 0 of the pixels is the top of the screen, so y 0 reads the last row. Each pixel
        // takes four bytes.
        const size_t i = (static_cast<size_t>(rendertest::OffscreenWorld::kHeight - 1 - y) *
                              rendertest::OffscreenWorld::kWidth +
                          static_cast<size_t>(x)) *
                         4;
        // The steps in red and green are added, so 20 and 15 make 35 and count, while small
        // rounding differences do not.
        if (std::abs(before[i] - w.pixels[i]) + std::abs(before[i + 1] - w.pixels[i + 1]) > 30) ++n;
      }
    }
    return n;
  }

  static constexpr glm::vec4 kButton{0.1f, 0.8f, 0.25f, 1.0f};
  // Owns the world and the renderer. The pointers below point into that world and are valid as
  // long as it keeps those objects.
  rendertest::OffscreenWorld w;
  eng::Camera* camera = nullptr;
  SceneObject* box = nullptr;
  SceneObject* canvas = nullptr;
  eng::RectTransform* buttonRect = nullptr;
  eng::RectTransform* moneyRect = nullptr;
  eng::Text* buyText = nullptr;
  eng::Text* moneyText = nullptr;
};

TEST_F(RenderTest, DrawsTheSceneAndTheInterfaceWithoutGlErrors) {
  w.Frames(3);
  EXPECT_GT(w.Variance(), 200.0) << "the frame is blank";
  EXPECT_EQ(eng::GlErrors::count(), 0);
  // The box and the ground, at least.
  EXPECT_GE(w.renderer->stats().meshes, 2);

  // The box, where the camera sees it, is red under the light.
  const glm::vec3 p = camera->WorldToScreenPoint(box->transform().position());
  const glm::ivec3 boxPixel = w.At(static_cast<int>(p.x), static_cast<int>(p.y));
  // A wide margin, because the light changes the brightness of the red but not which channel
  // leads.
  EXPECT_GT(boxPixel.r, boxPixel.g + 60) << "box pixel " << boxPixel.r << "," << boxPixel.g;

  // The button shows its own colour beside its label.
  const eng::ScreenRect b = buttonRect->screenRect();
  EXPECT_NEAR(b.size.x, 200.0f, 1.0f);  // 400 reference pixels on a half-size screen
  // Six pixels in from the left edge at half height is on the button but clear of the centred
  // word.
  const glm::ivec3 edge = w.At(static_cast<int>(b.min.x) + 6, static_cast<int>(b.center().y));
  // The interface is not lit, so the colour arrives nearly unchanged: 0.1, 0.8 and 0.25 become 25,
  // 204 and 63 after truncation.
  EXPECT_TRUE(Near(edge, glm::ivec3(glm::vec3(kButton) * 255.0f), 3))
      << edge.r << "," << edge.g << "," << edge.b;

  // The texts put glyphs where they stand: blanking them changes those pixels.
  const std::vector<uint8_t> withText = w.pixels;
  // The text is emptied but the elements stay, so a difference can come from the glyphs alone.
  buyText->text.clear();
  moneyText->text.clear();
  w.Frames(1);
  EXPECT_GT(Changed(withText, b), 300);
  EXPECT_GT(Changed(withText, moneyRect->screenRect()), 500);

  // Hiding the canvas uncovers the scene where the button stood.
  const std::vector<uint8_t> withCanvas = w.pixels;
  canvas->SetActive(false);
  w.Frames(1);
  // b was measured while the button was shown and still marks its place. At 200 by 80 pixels, more
  // than 14400 of the 16000 must change.
  EXPECT_GT(Changed(withCanvas, b), static_cast<int>(b.size.x * b.size.y * 0.9f));
  EXPECT_EQ(eng::GlErrors::count(), 0);
}

// Meshes wholly outside the view are not drawn; one reaching into it from outside is.
TEST_F(RenderTest, MeshesOutsideTheViewAreLeftOut) {
  w.Frames(1);
  // The count for the plain scene, so the test does not depend on how many meshes that is.
  const int seen = w.renderer->stats().meshes;
  auto add = [&](glm::vec3 at, glm::vec3 scale) {
    SceneObject& o = w.world->CreateObject("Extra");
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(scale);
    o.AddComponent<eng::MeshRenderer>().SetSharedMaterial(Colour({0.2f, 0.2f, 0.9f, 1.0f}));
  };
  add({0.0f, 1.0f, -20.0f}, glm::vec3(1.0f));                        // behind the camera
  add({60.0f, 1.0f, 5.0f}, glm::vec3(1.0f));                         // far off to the right
  add({0.0f, 1.0f, camera->farClipPlane + 50.0f}, glm::vec3(1.0f));  // past the far plane
  // Its centre is out of view, but at 60 wide it spans x 0 to 60. A check of the centre alone
  // would drop it.
  add({30.0f, 1.0f, 5.0f}, glm::vec3(60.0f));  // outside, but big enough to reach in
  w.Frames(1);
  // Just the big one may add to the count.
  EXPECT_EQ(w.renderer->stats().meshes, seen + 1);
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheLastFrameTopRowFirst) {
  w.Frames(2);
  const std::string path = testing::TempDir() + "tapdrive-render-shot/frame.png";
  ASSERT_EQ(eng::WritePng(path, w.kWidth, w.kHeight, w.pixels), "");
  int width = 0, height = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(width, w.kWidth);
  EXPECT_EQ(height, w.kHeight);
  // The PNG's first row is the top of the screen: the sky's top colour.
  const glm::vec4 top = w.world->GetSystem<eng::RenderSettings>()->sky().GetColor("_Color1");
  EXPECT_TRUE(Near({data[0], data[1], data[2]}, glm::ivec3(glm::vec3(top) * 255.0f), 4));
  EXPECT_TRUE(std::equal(w.pixels.begin(), w.pixels.end(), data));
  stbi_image_free(data);
  EXPECT_NE(eng::WritePng("/proc/no-such-dir/x.png", 4, 4, std::vector<uint8_t>(64)), "");
  // A full disk takes the whole PNG and fails only as the file closes.
  EXPECT_EQ(eng::WritePng("/dev/full", 4, 4, std::vector<uint8_t>(64)),
            "cannot write the screenshot '/dev/full': No space left on device");
}

TEST_F(RenderTest, SkyIsAVerticalGradientOfTheSkyMaterial) {
  box->SetActive(false);
  // The sky must be drawn even when no camera is active.
  camera->object().SetActive(false);  // no camera: the sky and the interface only
  canvas->SetActive(false);
  eng::Material& sky = w.world->GetSystem<eng::RenderSettings>()->sky();
  sky.SetColor("_Color1", {1.0f, 0.0f, 0.0f, 1.0f});
  sky.SetColor("_Color2", {0.0f, 0.0f, 1.0f, 1.0f});
  w.Frames(1);
  // At counts y from the bottom, so kHeight - 1 is the top row, where _Color1 belongs.
  EXPECT_TRUE(Near(w.At(270, w.kHeight - 1), {255, 0, 0}, 2));
  EXPECT_TRUE(Near(w.At(270, 0), {0, 0, 255}, 2));
  // Halfway, red and blue are each at 127.5, so the blend is linear in the stored colour values.
  EXPECT_TRUE(Near(w.At(270, w.kHeight / 2), {128, 0, 128}, 3));
}

TEST_F(RenderTest, MainTexOffsetScrollsTheStripes) {
  canvas->SetActive(false);
  // A rope-like cylinder across the view.
  auto& rope = box->AddComponent<eng::MeshRenderer>();
  // GetComponent finds the renderer added first, the red box, and not the rope just added. Left
  // enabled, the box would be drawn in the same place.
  box->GetComponent<eng::MeshRenderer>()->SetEnabled(false);
  rope.mesh = eng::MeshKind::Cylinder;
  rope.material().SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  rope.material().SetMainTextureOffset({0.0f, 0.0f});
  box->transform().SetLocalScale({1.5f, 4.0f, 1.5f});
  w.Frames(1);
  const std::vector<uint8_t> before = w.pixels;
  const glm::vec3 centre = camera->WorldToScreenPoint(box->transform().position());
  // A narrow strip along the middle of the cylinder, 10 by 300 pixels, away from its side edges.
  const eng::ScreenRect strip{{centre.x - 5.0f, centre.y - 150.0f}, {10.0f, 300.0f}};
  EXPECT_EQ(Changed(before, strip), 0);                 // a still frame draws the same
  rope.material().SetMainTextureOffset({0.0f, 0.25f});  // by one stripe
  w.Frames(1);
  // More than a third of the strip's 3000 pixels must change.
  EXPECT_GT(Changed(before, strip), 1000);
}

TEST_F(RenderTest, DepthOfFieldAndParticlesChangeThePicture) {
  canvas->SetActive(false);
  // Far, sharp-edged posts behind the box for the blur to soften.
  for (int i = 0; i < 6; ++i) {
    SceneObject& post = w.world->CreateObject("Post");
    // Six posts from x -6 to 6 in steps of 2.4, far behind the point of focus.
    post.transform().SetPosition({-6.0f + 2.4f * static_cast<float>(i), 2.0f, 30.0f});
    post.transform().SetLocalScale({0.6f, 6.0f, 0.6f});
    post.AddComponent<eng::MeshRenderer>().SetSharedMaterial(Colour({1, 1, 1, 1}));
  }
  auto& post = camera->object().AddComponent<eng::PostProcess>();
  // The camera is about 7.3 units from the box, so the box is near the focus and the posts at z 30
  // are far beyond it.
  post.depthOfField().focusDistance = 7.0f;
  w.Frames(1);
  const std::vector<uint8_t> sharp = w.pixels;
  // The effect starts switched off, which makes this the sharp frame to compare with.
  EXPECT_FALSE(w.renderer->stats().depthOfField);

  // The steepest step between neighbouring pixels along a row through the first far post.
  const glm::vec3 far = camera->WorldToScreenPoint({-6.0f, 2.0f, 30.0f});
  // Reads the current frame at the time of the call, so the same function measures the sharp and
  // the blurred picture. It covers 30 pixels to each side of the post's centre, enough to cross
  // its edges.
  auto steepest = [&] {
    int most = 0;
    for (int x = static_cast<int>(far.x) - 30; x < static_cast<int>(far.x) + 30; ++x) {
      const glm::ivec3 a = w.At(x, static_cast<int>(far.y)),
                       b = w.At(x + 1, static_cast<int>(far.y));
      most = std::max(most, std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b));
    }
    return most;
  };
  // Blur spreads an edge over several pixels and lowers its steepest step: from 400 here it would
  // have to fall below 240.
  const int sharpEdge = steepest();
  const glm::vec3 near = camera->WorldToScreenPoint(box->transform().position());
  const glm::ivec3 boxSharp = w.At(static_cast<int>(near.x), static_cast<int>(near.y));

  post.SetDepthOfFieldEnabled(true);
  w.Frames(1);
  EXPECT_TRUE(w.renderer->stats().depthOfField);
  const eng::ScreenRect all{{0, 0}, {w.kWidth, w.kHeight}};
  EXPECT_GT(Changed(sharp, all), 2000);
  // The far posts soften; the box in focus keeps its colour.
  EXPECT_LT(steepest(), sharpEdge * 6 / 10) << "sharp edge step " << sharpEdge;
  // Shows that the blur follows the depth and is not laid over the whole picture.
  EXPECT_TRUE(Near(w.At(static_cast<int>(near.x), static_cast<int>(near.y)), boxSharp, 6));
  // Off again before the particle check, so that the comparison with the sharp frame shows the
  // fire and not the blur.
  post.SetDepthOfFieldEnabled(false);

  SceneObject& emitter = w.world->CreateObject("Fire");
  emitter.transform().SetPosition({0.0f, 2.5f, 0.0f});
  emitter.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // emit upward
  auto& fire = emitter.AddComponent<eng::ParticleSystem>();
  fire.startColor = {1.0f, 0.9f, 0.1f, 1.0f};
  fire.rateOverTime = 200.0f;
  fire.startSize = eng::MinMaxFloat::Constant(0.6f);
  fire.startSpeed = eng::MinMaxFloat::Constant(4.0f);
  // Several frames, because particles are emitted over time and one frame would leave too few to
  // count.
  w.Frames(10);
  EXPECT_GT(w.renderer->stats().particles, 10);
  EXPECT_GT(Changed(sharp, all), 500);
  EXPECT_EQ(eng::GlErrors::count(), 0);
}

}  // namespace
