/*
 * Builds the vehicle demo scene afresh for each test or table case, steps it frame by frame and
 * reads back the state of its components. Input comes as fed keys, as clicks on the interface, or
 * as direct calls and field writes on the component under test. Keyed switches act on the release,
 * so a press has to span two frames before its effect can be checked. The car's speed can be
 * pinned to test gears, revs and torque limits without the ground or the springs taking part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/Light.h"
#include "engine/fx/RenderSettings.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/presentation/demo/CarScript.h"
#include "game/presentation/demo/EnableLights.h"
#include "game/presentation/demo/EnableMarker.h"
#include "game/presentation/demo/SlowmoToggler.h"
#include "game/scenes/VehicleDemoScene.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The demo scene as built for play, with the systems it relies on.
struct DemoWorld {
  // Declared before the world that is built on it, so it is constructed first and destroyed last.
  eng::MemoryStore store;
  eng::World world{store};
  eng::Input* input = nullptr;
  CarScript* car = nullptr;

  DemoWorld() {
    eng::Log::SetEcho(false);
    input = &world.AddSystem(std::make_unique<eng::Input>());
    world.AddSystem(std::make_unique<eng::Physics>());
    world.AddSystem(std::make_unique<eng::Interface>(world));
    world.AddSystem(std::make_unique<eng::RenderSettings>());
    auto empty = [](eng::World&) {};
    // Position in this list is the scene index. The two empty scenes only give indices 1 and 2
    // something to load; "Map" at 2 is what BackToMapTest expects, so the order matters.
    world.SetSceneList({{"VehicleDemo", BuildVehicleDemoScene}, {"First", empty}, {"Map", empty}});
    world.LoadSceneNow(0);
    car = world.FindObjectOfType<CarScript>();
    // Runs the first-frame hooks, so a test that steps no frame of its own already sees a prepared
    // car.
    Frames(1);
  }
  // The body of a destructor runs before the members are destroyed, so the shutdown still has the
  // store and the systems at hand.
  ~DemoWorld() { world.Shutdown(); }

  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i)
      world.Frame(dt);
  }
  // A key goes down in one frame and up in the next, as a quick press does.
  void PressAndRelease(eng::Key key) {
    input->FeedKey(key, true);
    Frames(1);
    input->FeedKey(key, false);
    // The release gets its own frame because the switches react to it; when this returns, the
    // effect can be read.
    Frames(1);
  }
  eng::SceneObject& At(const std::string& path) {
    eng::SceneObject* o = world.FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& On(const std::string& path) {
    return *At(path).GetComponent<T>();
  }
  // Holds the car at a steady velocity, free of the ground, so only the speed drives the gears.
  void Dyno(glm::vec3 velocity) {
    car->rb->isKinematic = true;
    car->rb->velocity = velocity;
  }
};

TEST(CarScriptTest, FirstFramePreparesSmokeCentreOfMassAndBrakeLight) {
  DemoWorld d;
  CarScript& car = *d.car;
  for (int i = 0; i < CarScript::kWheels; ++i) {
    // An assertion that ends the test, since the next lines dereference the smoke.
    ASSERT_TRUE(car.skidSmoke[i]) << i;
    // Every wheel needs its own copy: if one were the template itself, moving or starting it would
    // touch the shared original.
    EXPECT_NE(&car.skidSmoke[i]->object(), &car.smokeTemplate->object());
    EXPECT_FALSE(car.skidSmoke[i]->isEmitting());
  }
  EXPECT_EQ(car.r_Rigidbody.get(), car.object().GetComponent<eng::Rigidbody>());
  EXPECT_EQ(car.r_Rigidbody->centerOfMass, car.t_CenterOfMass->transform().localPosition());
  EXPECT_FALSE(car.brakeLight->activeSelf());
}

TEST(CarScriptTest, GearRevsAndPitchFollowTheSpeed) {
  // currentSpeed = |v| x 3, s = currentSpeed / 200; five gears of 0.2 each.
  struct Case {
    float v;
    int gear;
    // Runs from gear / 5 at the bottom of a gear to 1 at its top. A quarter into gear 2 that is
    // 0.4 + 0.25 x 0.6 = 0.55.
    float rpm;
    // A quarter of a value that goes from 1 at no revs to 6 at full revs: for rpm 0.55, (1 + 5 x
    // 0.55) / 4 = 0.9375.
    float pitch;
  } cases[] = {
      {0.0f, 0, 0.0f, 0.25f},      // standstill: the floor of the first gear
      {20.0f, 1, 0.6f, 1.0f},      // s 0.3: half-way through gear 1
      {30.0f, 2, 0.55f, 0.9375f},  // s 0.45: a quarter into gear 2
      {50.0f, 3, 0.9f, 1.375f},    // s 0.75: three quarters into gear 3
      {100.0f, 4, 1.0f, 1.5f},     // beyond top speed: the top gear, capped pitch
  };
  for (const Case& c : cases) {
    DemoWorld d;
    d.Dyno({0.0f, 0.0f, c.v});
    // Four seconds, far more than the one frame per gear that the climb to the top gear takes, so
    // the values compared are the settled ones.
    d.Frames(240);
    EXPECT_NEAR(d.car->currentSpeed(), c.v * 3.0f, 1e-3f);
    EXPECT_EQ(d.car->currentGear, c.gear) << "v " << c.v;
    EXPECT_NEAR(d.car->rpm, c.rpm, 1e-4f) << "v " << c.v;
    EXPECT_NEAR(d.car->highAccel->pitch, c.pitch, 1e-4f) << "v " << c.v;
  }
}

TEST(CarScriptTest, ShiftsOneGearAFrameWithinRange) {
  DemoWorld d;
  CarScript& car = *d.car;
  d.Dyno({0.0f, 0.0f, 0.0f});
  car.currentGear = 1;
  car.CalculateEngineSound();
  EXPECT_EQ(car.currentGear, 0) << "from gear 1 at standstill, down in the first frame";
  car.CalculateEngineSound();
  EXPECT_EQ(car.currentGear, 0) << "never below 0";

  d.Dyno({0.0f, 0.0f, 100.0f});
  // Speed 300 lies beyond every gear's range, yet each call climbs a single gear. The repeated 4
  // shows that the top gear holds, and it is also the first call to begin in gear 4, which the
  // check on the revs below depends on.
  for (int expected : {1, 2, 3, 4, 4}) {
    car.CalculateEngineSound();
    EXPECT_EQ(car.currentGear, expected);
  }
  // The revs use the gear the frame began in: the floor of gear 4 is 0.8.
  EXPECT_GE(car.rpm, 0.8f);
}

TEST(CarScriptTest, PitchNeverExceedsAQuarterOfHighPitch) {
  DemoWorld d;
  d.car->lowPitch = 8.0f;  // above highPitch
  // With no revs the low pitch alone decides: 8 x 0.25 would give 2, and the cap brings it down to
  // 1.5.
  d.Dyno({0.0f, 0.0f, 0.0f});
  d.Frames(2);
  EXPECT_FLOAT_EQ(d.car->highAccel->pitch, 6.0f * 0.25f);
}

TEST(CarScriptTest, GoClampsInputsAndDrivesEveryWheel) {
  DemoWorld d;
  CarScript& car = *d.car;
  // The arguments are drive, steering and brake. They clamp to 1, -1 and 1, which gives 200 of
  // motor torque, -30 degrees of steering and 500 of brake torque.
  car.Go(2.0f, -3.0f, 5.0f);
  for (int i = 0; i < CarScript::kWheels; ++i) {
    EXPECT_FLOAT_EQ(car.WCs[i]->motorTorque, 200.0f) << i;
    EXPECT_FLOAT_EQ(car.WCs[i]->brakeTorque, 500.0f) << i;
    EXPECT_FLOAT_EQ(car.WCs[i]->steerAngle, i < 2 ? -30.0f : 0.0f) << "only the front steers";
    glm::vec3 pose;
    glm::quat turn;
    car.WCs[i]->GetWorldPose(pose, turn);
    EXPECT_EQ(car.Wheels[i]->transform().position(), pose);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of the components.
    EXPECT_NEAR(std::fabs(glm::dot(car.Wheels[i]->transform().localRotation(), turn)), 1.0f, 1e-6f);
  }
  EXPECT_TRUE(car.brakeLight->activeSelf());
  // A negative brake counts as 0; it neither lights the lamp nor turns into torque.
  car.Go(0.0f, 0.0f, -1.0f);
  EXPECT_FALSE(car.brakeLight->activeSelf()) << "no brake input, even while the car slows";
  EXPECT_FLOAT_EQ(car.WCs[0]->brakeTorque, 0.0f);
}

TEST(CarScriptTest, NoMotorTorqueFromTopSpeedOn) {
  DemoWorld d;
  CarScript& car = *d.car;
  d.Dyno({0.0f, 0.0f, 10.0f});  // currentSpeed 30
  // The limit itself already cuts the torque: at exactly 30 there is none, while a limit of 30.01
  // leaves full torque, here in reverse. No frame runs in between, so the speed is the same for
  // both calls.
  car.maxSpeed = 30.0f;
  car.Go(1.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(car.WCs[0]->motorTorque, 0.0f);
  car.maxSpeed = 30.01f;
  car.Go(-1.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(car.WCs[0]->motorTorque, -200.0f);
}

TEST(CarScriptTest, HardBrakingAtSpeedPuffsSmokeUnderTheWheels) {
  DemoWorld d;
  CarScript& car = *d.car;
  d.Frames(60);  // settle on the springs
  // Set on the free body rather than through Dyno, because a skid needs wheels that press on the
  // ground.
  car.rb->velocity = {0.0f, 0.0f, 15.0f};
  d.Frames(10);
  for (int i = 0; i < CarScript::kWheels; ++i)
    EXPECT_EQ(car.skidSmoke[i]->particleCount(), 0) << "rolling freely does not skid";

  // Space stays down for all ten frames, which keeps the brake on while the smoke builds up.
  d.input->FeedKey(eng::Key::Space, true);
  d.Frames(10);
  for (int i = 0; i < CarScript::kWheels; ++i) {
    EXPECT_GT(car.skidSmoke[i]->particleCount(), 0) << i;
    const eng::Transform& wheel = car.WCs[i]->transform();
    // The lowest point of the tyre: from the wheel's centre, one radius down along the wheel's own
    // up axis, so it also holds when the car pitches under braking.
    const glm::vec3 under = wheel.position() - wheel.up() * car.WCs[i]->radius;
    EXPECT_LT(glm::length(car.skidSmoke[i]->transform().position() - under), 0.5f) << i;
  }
}

TEST(CarScriptTest, StartSkidTrailPlacesOneTrailUnderItsWheel) {
  DemoWorld d;
  CarScript& car = *d.car;
  car.StartSkidTrail(2);
  ASSERT_TRUE(car.skidTrails[2]);
  eng::SceneObject* trail = car.skidTrails[2].get();
  EXPECT_EQ(trail->parent(), &car.WCs[2]->object());
  EXPECT_EQ(trail->transform().localPosition(), glm::vec3(0.0f, -car.WCs[2]->radius, 0.0f));
  car.StartSkidTrail(2);
  EXPECT_EQ(car.skidTrails[2].get(), trail) << "a slot keeps its trail";
  EXPECT_FALSE(car.skidTrails[0]);
  // Index 4 is past the last slot and has to throw, not write beyond the trails.
  EXPECT_THROW(car.StartSkidTrail(4), eng::IndexOutOfRange);
}

TEST(DemoTogglesTest, EachKeyFlipsItsTargetAtItsRelease) {
  struct Case {
    eng::Key key;
    const char* path;
    // Finds the component whose enabled flag the key flips. Returning the base type lets
    // renderers, lights and sounds share one table; the lambdas capture nothing, so they convert
    // to a plain function pointer.
    eng::Component& (*target)(eng::SceneObject&);
  };
  auto renderer = [](eng::SceneObject& o) -> eng::Component& {
    return *o.GetComponent<eng::MeshRenderer>();
  };
  const Case cases[] = {
      {eng::Key::Space, "Car/TailLights", renderer},
      {eng::Key::F, "Car/FogLights", renderer},
      {eng::Key::H, "Car/HeadLights", renderer},
      {eng::Key::H, "Car/HeadLamp",
       [](eng::SceneObject& o) -> eng::Component& { return *o.GetComponent<eng::Light>(); }},
      {eng::Key::P, "Car",
       [](eng::SceneObject& o) -> eng::Component& { return *o.GetComponent<eng::AudioSource>(); }},
  };
  for (const Case& c : cases) {
    DemoWorld d;
    eng::Component& target = c.target(d.At(c.path));
    // Read from the scene instead of assumed, so a case holds whether its target starts on or off.
    const bool before = target.enabled();
    d.input->FeedKey(c.key, true);
    // Several frames with the key down show that neither the press nor the holding flips anything.
    d.Frames(3);
    EXPECT_EQ(target.enabled(), before) << c.path << ": held, not yet released";
    d.input->FeedKey(c.key, false);
    d.Frames(1);
    EXPECT_EQ(target.enabled(), !before) << c.path;
    d.PressAndRelease(c.key);
    EXPECT_EQ(target.enabled(), before) << c.path << ": back again";
  }
}

TEST(DemoTogglesTest, SoundSwitchStopsAndRestartsTheEngine) {
  DemoWorld d;
  eng::AudioSource& engine = *d.car->highAccel;
  EXPECT_TRUE(engine.isPlaying());
  d.PressAndRelease(eng::Key::P);
  EXPECT_FALSE(engine.isPlaying());
  d.PressAndRelease(eng::Key::P);
  EXPECT_TRUE(engine.isPlaying());
}

TEST(BlinkerTest, DarkForTheFirstHalfOfEachSecondLitForTheSecond) {
  DemoWorld d;
  EnableMarker& blinker = d.On<EnableMarker>("Car/BlinkerLeft");
  blinker.SetEnabled(true);
  d.Frames(1, 0.125f);  // the first-frame hook finds the lamp
  // The frame above may have advanced the timer; the table below counts from zero.
  blinker.timer = 0.0f;
  // Lit from 0.5 s; at 1 s dark again with the timer back to 0.
  const bool lit[] = {false, false, false, true,  true,  true,
                      true,  false, false, false, false, true};
  for (bool expected : lit) {
    d.Frames(1, 0.125f);
    EXPECT_EQ(blinker.myLight->enabled(), expected) << "timer " << blinker.timer;
  }
}

TEST(BlinkerTest, AStartTimerOfPoint7IsLitForPoint3First) {
  DemoWorld d;
  EnableLights& blinker = d.On<EnableLights>("Car/Hazards");
  blinker.timer = 0.7f;
  blinker.SetEnabled(true);
  // Stops at a timer of 0.95, short of the edge at 1, where rounded sums of 0.05 could fall on
  // either side.
  for (int tick = 1; tick <= 5; ++tick) {  // 0.05 s to 0.25 s in
    d.Frames(1, 0.05f);
    EXPECT_TRUE(blinker.myLight->enabled()) << "tick " << tick;
  }
  // Two frames, because the first may end just under 1 through rounding. Whichever of them wraps
  // the timer, it reads at most about 0.05 afterwards.
  d.Frames(2, 0.05f);  // 0.35 s in: the second is over, dark again
  EXPECT_FALSE(blinker.myLight->enabled());
  EXPECT_LT(blinker.timer, 0.1f);
}

TEST(BlinkerSwitchTest, KeysFlipTheBlinkerAndDarkenTheLamp) {
  DemoWorld d;
  EnableMarker& left = d.On<EnableMarker>("Car/BlinkerLeft");
  EnableMarker& right = d.On<EnableMarker>("Car/BlinkerRight");
  EnableLights& hazards = d.On<EnableLights>("Car/Hazards");
  auto lamp = [&](const char* path) { return d.On<eng::MeshRenderer>(path).enabled(); };

  d.PressAndRelease(eng::Key::Q);
  EXPECT_TRUE(left.enabled());
  EXPECT_FALSE(right.enabled());
  // 40 frames are about 0.67 s, inside the lit half. The lamp has to be lit here, or the check
  // that switching off darkens it would prove nothing.
  d.Frames(40);  // past half a second: lit
  EXPECT_TRUE(lamp("Car/BlinkerLeft"));
  d.PressAndRelease(eng::Key::Q);
  EXPECT_FALSE(left.enabled());
  EXPECT_FALSE(lamp("Car/BlinkerLeft")) << "switched off dark, not stuck lit";

  // T flips both signals and E only the right one, so after these two presses the left is on and
  // the right off.
  d.PressAndRelease(eng::Key::T);
  EXPECT_TRUE(left.enabled());
  EXPECT_TRUE(right.enabled());
  d.PressAndRelease(eng::Key::E);
  EXPECT_FALSE(right.enabled());

  // Q and T released in one frame flip the left signal twice.
  d.input->FeedKey(eng::Key::Q, true);
  d.input->FeedKey(eng::Key::T, true);
  d.Frames(1);
  d.input->FeedKey(eng::Key::Q, false);
  d.input->FeedKey(eng::Key::T, false);
  d.Frames(1);
  // The left was on and returns to on after two flips; the right was off and T alone flips it on.
  // Had only one of the keys counted for the left, it would be off here.
  EXPECT_TRUE(left.enabled());
  EXPECT_TRUE(right.enabled());

  d.PressAndRelease(eng::Key::P);
  EXPECT_TRUE(hazards.enabled());
  // Just switched on, the blinker is still in its dark half.
  EXPECT_FALSE(lamp("Car/Hazards"));
}

// Upright phones from 3:4 to 9:21 and one on its side: every control on screen and none over
// another; 1080 wide, each at least 120 px and its text at least 24 px.
TEST(TouchControlsTest, EveryControlFitsTheScreenApartAndLargeEnough) {
  DemoWorld d;
  std::vector<eng::RectTransform*> controls;
  for (auto* b : d.world.FindObjectsOfType<eng::Button>())
    controls.push_back(b->object().GetComponent<eng::RectTransform>());
  for (auto* b : d.world.FindObjectsOfType<eng::HoldButton>())
    controls.push_back(b->object().GetComponent<eng::RectTransform>());
  // Guards the loops below, which would pass without checking anything if no control were found.
  ASSERT_EQ(controls.size(), 14u) << "8 switches, Map and 5 pads";
  for (glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(1080, 2400), glm::vec2(1080, 2520),
                           glm::vec2(1536, 2048), glm::vec2(2400, 1080)}) {
    d.input->SetScreenSize(screen);
    // The frame lets the layout follow the new screen size before any rectangle is read.
    d.Frames(1);
    const bool phoneWidth = screen.x == 1080.0f;
    for (size_t i = 0; i < controls.size(); ++i) {
      const eng::ScreenRect r = controls[i]->screenRect();
      const std::string name = controls[i]->object().name();
      EXPECT_GE(r.min.x, 0.0f) << name;
      EXPECT_GE(r.min.y, 0.0f) << name;
      EXPECT_LE(r.max().x, screen.x) << name;
      EXPECT_LE(r.max().y, screen.y) << name;
      const auto* text = controls[i]->object().GetComponentInChildren<eng::Text>();
      ASSERT_NE(text, nullptr) << name;
      if (phoneWidth) {
        EXPECT_GE(std::min(r.size.x, r.size.y), 120.0f) << name;
        // Screen pixels per layout unit. The smallest font size is in layout units: a control 200
        // wide drawn 150 px wide has scale 0.75, so a minimum of 32 comes to 24 px.
        const float scale = r.size.x / controls[i]->size().x;
        EXPECT_GE(static_cast<float>(text->minFontSize) * scale, 24.0f) << name;
      }
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const eng::ScreenRect o = controls[j]->screenRect();
        // Two rectangles are apart when one ends before the other begins on either axis; sharing
        // an edge is allowed.
        const bool apart = r.max().x <= o.min.x || o.max().x <= r.min.x || r.max().y <= o.min.y ||
                           o.max().y <= r.min.y;
        EXPECT_TRUE(apart) << name << " over " << controls[j]->object().name() << " at " << screen.x
                           << " x " << screen.y;
      }
    }
  }
}

TEST(DoorLeftTest, OOpensAndCCloses) {
  DemoWorld d;
  eng::SceneObject& door = d.At("Car/Door");
  eng::Animator& animator = *door.GetComponent<eng::Animator>();
  d.PressAndRelease(eng::Key::O);
  EXPECT_EQ(animator.currentState(), "OpenDoor");
  d.Frames(60);
  // The open door stands at -65 degrees, which reads as 295 in the range from 0 to 360.
  EXPECT_NEAR(door.transform().localEulerAngles().y, 295.0f, 1e-3f);
  d.PressAndRelease(eng::Key::C);
  EXPECT_EQ(animator.currentState(), "CloseDoor");
  d.Frames(60);
  EXPECT_NEAR(door.transform().localEulerAngles().y, 0.0f, 1e-3f);
}

TEST(SlowmoTogglerTest, TheInterfaceToggleSwitchesSlowMotion) {
  DemoWorld d;
  eng::Interface& ui = *d.world.GetSystem<eng::Interface>();
  eng::SceneObject& button = d.At("DemoCanvas/SlowmoToggle");
  auto click = [&] {
    // Brings the rectangles up to date first, since no frame runs between the press and the
    // release.
    ui.Layout();
    const glm::vec2 centre = button.GetComponent<eng::RectTransform>()->screenRect().center();
    ui.HandlePointer(centre, true);
    ui.HandlePointer(centre, false);
  };
  click();
  EXPECT_FLOAT_EQ(d.world.time().timeScale, 0.25f);
  EXPECT_TRUE(button.GetComponent<eng::Toggle>()->isOn);
  const double before = d.world.time().time;
  d.Frames(4);
  // Four frames of 1/60 s are about 0.067 s of real time and 0.017 s of game time.
  EXPECT_NEAR(d.world.time().time - before, 4 * kDt * 0.25, 1e-6) << "game time runs slow";
  click();
  EXPECT_FLOAT_EQ(d.world.time().timeScale, 1.0f);
}

TEST(BackToMapTest, EscapeLeavesForTheMapAtNormalSpeed) {
  DemoWorld d;
  // Set directly, without the toggle, so the test covers only that leaving the scene restores the
  // normal speed.
  d.world.time().timeScale = SlowmoToggler::kSlowScale;
  d.input->FeedKey(eng::Key::Escape, true);
  d.Frames(1);
  EXPECT_EQ(d.world.sceneIndex(), 0) << "only the release counts";
  d.input->FeedKey(eng::Key::Escape, false);
  d.Frames(1);
  EXPECT_EQ(d.world.sceneIndex(), 2);
  EXPECT_FLOAT_EQ(d.world.time().timeScale, 1.0f);
}

}  // namespace
}  // namespace game
