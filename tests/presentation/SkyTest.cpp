/*
 * Checks two scene effects in small hand-built worlds: sky colours that blend when the car enters
 * another zone, and a depth-of-field effect that marker objects switch on and off. A fixture sets
 * up the world, a test moves the car or shows and hides a marker, and then the sky colours or the
 * camera's effect are read back. A zone change needs a frame to take effect, while hiding a marker
 * that has already had a frame must act at once.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/PostProcess.h"
#include "engine/fx/RenderSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/store/MemoryStore.h"
#include "game/presentation/GetBlur.h"
#include "game/presentation/SceneVisualSettings.h"
#include "game/presentation/SceneVisuals.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelLayout.h"
#include "game/scenes/PresentationPrefab.h"

namespace {

constexpr int kZoneLayer = 12;
constexpr float kDt = 0.02f;  // one physics tick a frame
const glm::vec4 kStart{0.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kZoneColors[3][2] = {
    {{0, 0, 0, 1}, {0, 0, 0, 1}}, {{1, 0, 0, 1}, {0, 1, 0, 1}}, {{0, 0, 1, 1}, {1, 1, 1, 1}}};

// The store is declared before the world because members are built in that order and the world is
// constructed from it; destruction runs the other way round.
struct SkyWorld {
  eng::MemoryStore store;
  eng::World world{store};
  eng::RenderSettings* render = nullptr;
  eng::SceneObject* car = nullptr;
  game::SceneVisuals* probe = nullptr;
  std::vector<game::SceneVisualSettings*> zones;

  SkyWorld() {
    eng::Log::SetEcho(false);
    world.AddSystem(std::make_unique<eng::Physics>());
    render = &world.AddSystem(std::make_unique<eng::RenderSettings>());
    render->sky().SetColor("_Color1", kStart);
    render->sky().SetColor("_Color2", kStart);
    car = &world.CreateObject("Car");
  }
  ~SkyWorld() { world.Shutdown(); }

  // Three zones of 10 units along z: 0..10, 10..20, 20..30.
  void Zones(float speed) {
    for (int i = 0; i < 3; ++i) {
      eng::SceneObject& o = world.CreateObject("Zone" + std::to_string(i));
      o.SetLayer(kZoneLayer);
      // Centres at z 5, 15 and 25 with a depth of 10 make the zones meet at 10 and 20. Their tops
      // lie at y -0.5, below the car, which drives at y 0.
      o.transform().SetPosition({0.0f, -1.0f, 5.0f + 10.0f * static_cast<float>(i)});
      o.AddComponent<eng::BoxCollider>().size = {10.0f, 1.0f, 10.0f};
      auto& s = o.AddComponent<game::SceneVisualSettings>();
      s.skyboxColor1 = kZoneColors[i][0];
      s.skyboxColor2 = kZoneColors[i][1];
      zones.push_back(&s);
    }
    // A decoy on another layer right above the zones: the mask keeps the ray off it.
    eng::SceneObject& decoy = world.CreateObject("Decoy");
    decoy.transform().SetPosition({0.0f, 0.0f, 15.0f});
    decoy.AddComponent<eng::BoxCollider>().size = {10.0f, 0.5f, 30.0f};
    eng::SceneObject& p = world.CreateObject("Probe");
    probe = &p.AddComponent<game::SceneVisuals>();
    // The probe already holds zone 0, so finding the car there is no change and starts no blend.
    probe->settings = zones[0];
    probe->mask = eng::LayerBit(kZoneLayer);
    probe->colorChangeSpeed = speed;
    probe->frontRay = car;
  }
  void DriveTo(float z) { car->transform().SetPosition({0.0f, 0.0f, z}); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.Frame(kDt);
  }
  glm::vec4 Sky1() { return render->sky().GetColor("_Color1"); }
  glm::vec4 Sky2() { return render->sky().GetColor("_Color2"); }
};

TEST(SkyZoneTest, CrossingABorderBlendsOnceToTheNewZone) {
  SkyWorld s;
  s.Zones(5.0f);  // a tenth of the way per frame
  s.DriveTo(5.0f);
  s.Frames(5);
  EXPECT_FALSE(s.probe->blending()) << "the starting zone starts no blend";
  EXPECT_EQ(s.Sky1(), kStart);

  s.DriveTo(12.0f);
  s.Frames(1);
  EXPECT_TRUE(s.probe->blending());
  EXPECT_EQ(s.probe->settings.get(), s.zones[1]);
  // Speed 5 x 0.02 s covers 0.1 of the remaining way: red goes from 0 to 0.1, and in the next
  // frame to 0.1 + 0.9 x 0.1 = 0.19.
  EXPECT_NEAR(s.Sky1().r, 0.1f, 1e-4f);
  EXPECT_NEAR(s.Sky2().g, 0.1f, 1e-4f);
  s.Frames(1);
  EXPECT_NEAR(s.Sky1().r, 0.19f, 1e-4f) << "the same fraction of what is left";

  s.DriveTo(18.0f);  // still the second zone
  // A blend that covers a fraction of what is left never quite arrives by itself. After 200 frames
  // the gap is tiny, and the probe must have counted the colours as equal and stopped.
  s.Frames(200);
  EXPECT_FALSE(s.probe->blending());
  EXPECT_TRUE(eng::ColorsEqual(s.Sky1(), kZoneColors[1][0]));
  EXPECT_TRUE(eng::ColorsEqual(s.Sky2(), kZoneColors[1][1]));
}

TEST(SkyZoneTest, ThirdZoneMidBlendBlendsOnFromTheMidwayColours) {
  SkyWorld s;
  s.Zones(5.0f);
  s.DriveTo(5.0f);
  s.Frames(1);
  s.DriveTo(15.0f);
  s.Frames(3);
  // Three frames leave 0.9 x 0.9 x 0.9 = 0.729 of the gap, so red is near 0.271 here. The next
  // blend must start from there: red drops to about 0.244 and blue rises to 0.1, with no jump to
  // the second zone's full colour.
  const glm::vec4 mid1 = s.Sky1();
  const glm::vec4 mid2 = s.Sky2();
  s.DriveTo(25.0f);
  s.Frames(1);
  EXPECT_EQ(s.probe->settings.get(), s.zones[2]);
  const glm::vec4 expected1 = mid1 + (kZoneColors[2][0] - mid1) * 0.1f;
  const glm::vec4 expected2 = mid2 + (kZoneColors[2][1] - mid2) * 0.1f;
  EXPECT_TRUE(glm::length(s.Sky1() - expected1) < 1e-4f);
  EXPECT_TRUE(glm::length(s.Sky2() - expected2) < 1e-4f);
  s.Frames(300);
  EXPECT_TRUE(eng::ColorsEqual(s.Sky1(), kZoneColors[2][0]));
  EXPECT_TRUE(eng::ColorsEqual(s.Sky2(), kZoneColors[2][1]));
  EXPECT_FALSE(s.probe->blending());
}

TEST(SkyZoneTest, FastBlendLandsInOneFrameAndAMissChangesNothing) {
  SkyWorld s;
  s.Zones(50.0f);  // 50 x 0.02 = 1
  s.DriveTo(25.0f);
  s.Frames(1);
  EXPECT_EQ(s.Sky1(), kZoneColors[2][0]);
  EXPECT_EQ(s.Sky2(), kZoneColors[2][1]);
  EXPECT_FALSE(s.probe->blending());

  // With no zone under the car the probe keeps its last settings and the sky its last colours.
  s.DriveTo(80.0f);  // past every zone
  s.Frames(3);
  EXPECT_EQ(s.probe->settings.get(), s.zones[2]);
  EXPECT_EQ(s.Sky1(), kZoneColors[2][0]);
}

TEST(SkyZoneTest, PrefabZonesFollowTheLevelFile) {
  SkyWorld s;
  game::LevelData level;
  level.trackLength = 60.0f;
  level.skyZones = {{-5.0f, {0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}},
                    {20.0f, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
  eng::SceneObject& track = s.world.CreateObject("Track");
  game::SkyZonesPrefab sky = game::BuildSkyZones(s.world, track, level, *s.car);
  ASSERT_NE(sky.probe, nullptr);
  ASSERT_EQ(sky.zones.size(), 2u);
  EXPECT_EQ(sky.probe->settings.get(), sky.zones[0]);
  // 100 x 0.02 = 2 is more than the whole way, so the exact colours expected below also show that
  // one frame cannot overshoot.
  sky.probe->colorChangeSpeed = 100.0f;
  s.DriveTo(game::layout::kRestZ + 10.0f);
  s.Frames(2);
  EXPECT_EQ(s.Sky1(), kStart) << "still the first zone";
  s.DriveTo(game::layout::kRestZ + 30.0f);
  s.Frames(2);
  EXPECT_EQ(s.Sky1(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(s.Sky2(), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
  // The sky takes the first zone's colours only now, on re-entry. At -8 the car is even behind
  // that zone's z of -5, so its collider has to reach further back than the level data says.
  s.DriveTo(game::layout::kRestZ - 8.0f);  // behind the rest marker: the first zone again
  s.Frames(2);
  EXPECT_TRUE(eng::ColorsEqual(s.Sky1(), {0.1f, 0.2f, 0.3f, 1.0f}));

  game::LevelData bare;
  EXPECT_EQ(game::BuildSkyZones(s.world, track, bare, *s.car).probe, nullptr);
}

struct BlurWorld {
  eng::MemoryStore store;
  eng::World world{store};
  eng::PostProcess* volume = nullptr;

  // The effect sits on the object tagged MainCamera. Marker passes no reference to it, so the
  // component has to find the camera by itself.
  BlurWorld() {
    eng::Log::SetEcho(false);
    eng::SceneObject& cam = world.CreateObject("MainCamera");
    cam.SetTag("MainCamera");
    cam.AddComponent<eng::Camera>();
    volume = &cam.AddComponent<eng::PostProcess>();
  }
  ~BlurWorld() { world.Shutdown(); }
  eng::SceneObject& Marker(const std::string& name) {
    eng::SceneObject& o = world.CreateObject(name);
    o.AddComponent<game::GetBlur>();
    return o;
  }
};

TEST(BlurTest, OnWhileAMarkerIsShownAndOffWhenAnyIsHidden) {
  BlurWorld b;
  eng::SceneObject& first = b.Marker("PanelA");
  b.world.Frame(kDt);
  EXPECT_TRUE(b.volume->depthOfFieldEnabled());
  first.SetActive(false);
  EXPECT_FALSE(b.volume->depthOfFieldEnabled());
  first.SetActive(true);
  EXPECT_TRUE(b.volume->depthOfFieldEnabled());

  // Markers are not counted: hiding PanelB turns the effect off although PanelA is still shown.
  eng::SceneObject& second = b.Marker("PanelB");
  b.world.Frame(kDt);
  second.SetActive(false);
  EXPECT_FALSE(b.volume->depthOfFieldEnabled()) << "the markers share the one effect";
  EXPECT_TRUE(first.activeSelf());
}

TEST(BlurTest, WithoutACameraTheCallEndsAndTeardownIsQuiet) {
  eng::LogCapture log;
  {
    eng::MemoryStore store;
    eng::World world{store};
    world.CreateObject("Panel").AddComponent<game::GetBlur>();
    world.Frame(kDt);
    EXPECT_GE(log.Count("missing reference"), 1u);
    world.Shutdown();
  }
  // Read once the first world is gone, so its teardown messages belong to the baseline. The second
  // world has a camera and must add none, although it is shut down here and again by its
  // destructor.
  const size_t before = log.Count("missing reference");
  {
    BlurWorld b;
    b.Marker("Panel");
    b.world.Frame(kDt);
    b.world.Shutdown();
  }
  EXPECT_EQ(log.Count("missing reference"), before);
}

}  // namespace
