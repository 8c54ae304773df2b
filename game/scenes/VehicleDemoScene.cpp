/*
 * Builds a drivable demo out of primitive shapes: a test ground with ramps and cones, a car on
 * wheel colliders, a chase camera and a touch interface. CarScript ties the car together: the
 * helpers for lamps and wheels store pointers in it, and the interface later adds the touch
 * controls. Lamps, blinkers and the door carry their own components, which the switch buttons find
 * by type in the world. Those lookups are dereferenced unchecked, so the car has to be complete
 * before the interface is built. Click handlers keep references to these components, which must
 * therefore outlive the buttons.
 */
#include "game/scenes/VehicleDemoScene.h"

#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/fx/AudioSource.h"
#include "engine/fx/Light.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/RenderSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/presentation/demo/AutoTapper.h"
#include "game/presentation/demo/BackToMap.h"
#include "game/presentation/demo/CarScript.h"
#include "game/presentation/demo/ChaseCamera.h"
#include "game/presentation/demo/DiceRewardButton.h"
#include "game/presentation/demo/DoorLeft.h"
#include "game/presentation/demo/EnableBreaklight.h"
#include "game/presentation/demo/EnableFoglight.h"
#include "game/presentation/demo/EnableHeadlamp.h"
#include "game/presentation/demo/EnableHeadlight.h"
#include "game/presentation/demo/EnableLights.h"
#include "game/presentation/demo/EnableMarker.h"
#include "game/presentation/demo/EnableScript.h"
#include "game/presentation/demo/EnableScriptLeft.h"
#include "game/presentation/demo/EnableScriptRight.h"
#include "game/presentation/demo/EnableSound.h"
#include "game/presentation/demo/LevelTitleHider.h"
#include "game/presentation/demo/NewBehaviourScript.h"
#include "game/presentation/demo/SlowmoToggler.h"
#include "game/presentation/demo/TouchControls.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Prefabs.h"
#include "game/scenes/Shapes.h"

namespace game {
namespace {

using eng::MeshKind;
using prefab::Node;
using prefab::Pose;
using prefab::Shape;

const glm::vec4 kHeadLamp{1.00f, 0.97f, 0.80f, 1.0f};
const glm::vec4 kFogLamp{1.00f, 0.85f, 0.30f, 1.0f};
const glm::vec4 kTailLamp{0.55f, 0.05f, 0.05f, 1.0f};
const glm::vec4 kBrakeLamp{1.00f, 0.10f, 0.10f, 1.0f};
const glm::vec4 kBlinker{1.00f, 0.55f, 0.05f, 1.0f};
const glm::vec4 kCone{1.00f, 0.45f, 0.10f, 1.0f};
const glm::vec4 kRamp{0.80f, 0.72f, 0.55f, 1.0f};
const glm::vec4 kPanel{0.05f, 0.07f, 0.12f, 0.75f};
const glm::vec4 kBlue{0.20f, 0.45f, 0.90f, 1.0f};

constexpr float kGroundSize = 240.0f;
constexpr float kWheelRadius = 0.36f;
constexpr float kDoorOpenDegrees = -65.0f;
constexpr float kDoorSwingSeconds = 0.6f;

// The interface in reference pixels of a canvas at least 1080 x 1920.
const glm::vec4 kSteer{0.42f, 0.50f, 0.66f, 0.95f};
constexpr glm::vec2 kPad{230.0f, 230.0f};
constexpr glm::vec2 kSwitchSize{240.0f, 120.0f};
constexpr float kMargin = 30.0f;
constexpr float kGap = 20.0f;
// Above the pedals, so the columns never reach them.
constexpr float kSwitchBottom = 520.0f;
constexpr int kPadFont = 80;
constexpr int kSwitchFont = 40;
constexpr int kMinFont = 30;

// A solid box that draws itself: the ground, ramps and cones' bases.
eng::SceneObject& Solid(eng::World& w, eng::SceneObject& parent, const std::string& name,
                        MeshKind mesh, glm::vec4 color, const Pose& pose) {
  eng::SceneObject& o = Shape(w, parent, name, mesh, color, pose);
  o.AddComponent<eng::BoxCollider>();
  return o;
}

void Ground(eng::World& w) {
  eng::SceneObject& ground = w.CreateObject("Ground");
  ground.AddComponent<NewBehaviourScript>();
  // Centred at -0.5 and 1 thick, so the grass surface lies at y = 0, the height the other
  // positions count from. This box is what the wheels roll on; the roads have no collider.
  Solid(w, ground, "Grass", MeshKind::Box, palette::kGrass,
        {{0.0f, -0.5f, 0.0f}, {}, {kGroundSize, 1.0f, kGroundSize}});
  // A loop of road to follow, with a straight through the middle.
  for (float x : {-30.0f, 30.0f}) {
    // The outer edges of the side roads are at x = -34 and 34. The cross roads below are 68 long
    // to reach the same edges, which closes the corners of the loop.
    Shape(w, ground, "Road", MeshKind::Box, palette::kRoad,
          {{x, 0.0f, 20.0f}, {}, {8.0f, 0.02f, 100.0f}});
  }
  for (float z : {-30.0f, 70.0f}) {
    Shape(w, ground, "Road", MeshKind::Box, palette::kRoad,
          {{0.0f, 0.0f, z}, {}, {68.0f, 0.02f, 8.0f}});
  }
  Shape(w, ground, "Road", MeshKind::Box, palette::kRoad,
        {{0.0f, 0.0f, 20.0f}, {}, {8.0f, 0.02f, 100.0f}});
  // Low barriers keep the car on the ground.
  constexpr float edge = 0.5f * kGroundSize - 1.0f;
  // With a ground of 240 the edge is 119, so a barrier 1 thick ends at 119.5, just inside the
  // border at 120. Each pass places one barrier along z and one along x.
  for (float side : {-edge, edge}) {
    Solid(w, ground, "Barrier", MeshKind::Box, palette::kStripe,
          {{side, 0.6f, 0.0f}, {}, {1.0f, 1.2f, kGroundSize}});
    Solid(w, ground, "Barrier", MeshKind::Box, palette::kStripe,
          {{0.0f, 0.6f, side}, {}, {kGroundSize, 1.2f, 1.0f}});
  }
  // Gives 12 dashes, from z = -24 to 64. Their top is at 0.025 and the road's at 0.01, so the two
  // surfaces do not coincide and flicker.
  for (float z = -24.0f; z < 70.0f; z += 8.0f) {
    Shape(w, ground, "Stripe", MeshKind::Box, palette::kStripe,
          {{0.0f, 0.015f, z}, {}, {0.2f, 0.02f, 3.0f}});
  }
}

void Ramps(eng::World& w) {
  eng::SceneObject& ramps = w.CreateObject("Ramps");
  // Tilted about x so each rises along +z from the ground; the low edge sinks into it.
  struct Ramp {
    glm::vec3 at;
    float yaw;
    float tilt;
  };
  // Each entry is centre, yaw, tilt. The first stands on the middle road, the second on the left
  // one, and the third is turned 90 degrees to lie along the cross road at z = -30.
  const std::array<Ramp, 3> all{{{{0.0f, 0.4f, 40.0f}, 0.0f, -7.0f},
                                 {{-30.0f, 0.55f, 45.0f}, 0.0f, -10.0f},
                                 {{10.0f, 0.4f, -30.0f}, 90.0f, -7.0f}}};
  for (size_t i = 0; i < all.size(); ++i) {
    // Tilt goes in as the x angle and yaw as the y angle, the reverse of their order in Ramp. At
    // -7 degrees a ramp 9 long rises 9 * sin 7, about 1.1, from end to end.
    Solid(w, ramps, "Ramp" + std::to_string(i + 1), MeshKind::Box, kRamp,
          {all[i].at, {all[i].tilt, all[i].yaw, 0.0f}, {6.0f, 0.5f, 9.0f}});
  }
}

void Cones(eng::World& w) {
  eng::SceneObject& cones = w.CreateObject("Cones");
  int n = 0;
  auto cone = [&](glm::vec3 at) {
    // Callers give the point on the ground; the lift of 0.4 is half the cone's height of 0.8,
    // which puts its base there.
    eng::SceneObject& c = Solid(w, cones, "Cone" + std::to_string(++n), MeshKind::Cone, kCone,
                                {at + glm::vec3(0.0f, 0.4f, 0.0f), {}, {0.5f, 0.8f, 0.5f}});
    // As a child of the scaled cone, the stripe has its scale multiplied by the cone's: 0.72 * 0.5
    // gives a width of 0.36.
    Shape(w, c, "Stripe", MeshKind::Cylinder, palette::kStripe,
          {{0.0f, 0.0f, 0.0f}, {}, {0.72f, 0.12f, 0.72f}});
  };
  // A slalom on the right road, and a gate on the left one.
  for (int i = 0; i < 5; ++i)
    cone({i % 2 == 0 ? 28.4f : 31.6f, 0.0f, 5.0f + 6.0f * static_cast<float>(i)});
  for (float z : {10.0f, 20.0f})
    for (float x : {-33.0f, -27.0f})
      cone({x, 0.0f, z});
}

void Scenery(eng::World& w) {
  eng::SceneObject& sun = w.CreateObject("Sun");
  sun.transform().SetEulerAngles({50.0f, -35.0f, 0.0f});
  sun.AddComponent<eng::Light>().kind = eng::LightKind::Directional;
  if (auto* settings = w.GetSystem<eng::RenderSettings>()) {
    settings->sky().SetColor("_Color1", {0.45f, 0.68f, 0.95f, 1.0f});
    settings->sky().SetColor("_Color2", {0.85f, 0.92f, 1.00f, 1.0f});
  }
  Ground(w);
  Ramps(w);
  Cones(w);
}

// A lamp of the car: a flat glowing box on the body.
eng::SceneObject& Lamp(eng::World& w, eng::SceneObject& car, const std::string& name,
                       glm::vec4 color, glm::vec3 at, glm::vec3 size, bool lit = true) {
  eng::SceneObject& lamp = Shape(w, car, name, MeshKind::Box, color, {at, {}, size});
  // Only the renderer is switched off. The object stays active, so components added to it can
  // still run and react to a key or button.
  lamp.GetComponent<eng::MeshRenderer>()->SetEnabled(lit);
  return lamp;
}

void Lamps(eng::World& w, eng::SceneObject& car, CarScript& script) {
  Lamp(w, car, "HeadLights", kHeadLamp, {0.0f, 0.25f, 2.01f}, {1.5f, 0.14f, 0.04f})
      .AddComponent<EnableHeadlight>();
  // The beam is a separate object from the glowing box above, with its own component; the Lights
  // button has to switch both.
  eng::SceneObject& lamp = Node(w, car, "HeadLamp", {{0.0f, 0.3f, 2.1f}});
  auto& light = lamp.AddComponent<eng::Light>();
  light.kind = eng::LightKind::Spot;
  light.color = kHeadLamp;
  light.range = 25.0f;
  lamp.AddComponent<EnableHeadlamp>();
  Lamp(w, car, "FogLights", kFogLamp, {0.0f, 0.02f, 2.01f}, {1.2f, 0.08f, 0.04f}, false)
      .AddComponent<EnableFoglight>();
  Lamp(w, car, "TailLights", kTailLamp, {0.0f, 0.3f, -2.01f}, {1.5f, 0.12f, 0.04f})
      .AddComponent<EnableBreaklight>();
  script.brakeLight =
      &Lamp(w, car, "BrakeLight", kBrakeLamp, {0.0f, 0.18f, -2.03f}, {1.1f, 0.1f, 0.04f});

  // The blinkers start switched off and dark; their keys switch them on.
  eng::SceneObject& hazards =
      Lamp(w, car, "Hazards", kBlinker, {0.0f, 1.03f, -0.2f}, {0.5f, 0.06f, 0.2f}, false);
  // Two components share the lamp: EnableLights starts disabled, while EnableScript stays enabled
  // and is the one the Hazards button calls. The two blinkers below follow the same pattern with
  // EnableMarker.
  hazards.AddComponent<EnableLights>().SetEnabled(false);
  hazards.AddComponent<EnableScript>();
  eng::SceneObject& left =
      Lamp(w, car, "BlinkerLeft", kBlinker, {-0.8f, 0.25f, 2.02f}, {0.18f, 0.12f, 0.04f}, false);
  left.AddComponent<EnableMarker>().SetEnabled(false);
  left.AddComponent<EnableScriptLeft>();
  eng::SceneObject& right =
      Lamp(w, car, "BlinkerRight", kBlinker, {0.8f, 0.25f, 2.02f}, {0.18f, 0.12f, 0.04f}, false);
  right.AddComponent<EnableMarker>().SetEnabled(false);
  right.AddComponent<EnableScriptRight>();
}

eng::AnimationClip Swing(const std::string& name, float from, float to) {
  eng::AnimationClip clip;
  clip.name = name;
  clip.curves.push_back({"",
                         eng::AnimProperty::LocalEulerAngles,
                         {{0.0f, {0.0f, from, 0.0f}}, {kDoorSwingSeconds, {0.0f, to, 0.0f}}}});
  return clip;
}

void Door(eng::World& w, eng::SceneObject& car) {
  // The hinge sits at the door's front edge, so the door swings out to the left.
  eng::SceneObject& hinge = Node(w, car, "Door", {{-0.92f, 0.35f, 0.75f}});
  // The panel is 1.2 long and centred 0.6 behind the hinge, so its front edge lies on the hinge
  // line and turning the hinge pivots it there. Its inner face at x = -0.92 clears the body's side
  // at -0.9.
  Shape(w, hinge, "Panel", MeshKind::Box, palette::kCarBody,
        {{-0.03f, 0.0f, -0.6f}, {}, {0.06f, 0.5f, 1.2f}});
  auto& animator = hinge.AddComponent<eng::Animator>();
  animator.AddState(Swing("OpenDoor", 0.0f, kDoorOpenDegrees));
  animator.AddState(Swing("CloseDoor", kDoorOpenDegrees, 0.0f));
  hinge.AddComponent<DoorLeft>();
}

void Wheels(eng::World& w, eng::SceneObject& car, CarScript& script) {
  eng::SceneObject& colliders = Node(w, car, "WheelColliders");
  // Wheel models are roots, since the car sets their pose's rotation as their local one.
  eng::SceneObject& models = w.CreateObject("CarWheels");
  // Negative x is the left side and positive z the front. The size comes from CarScript: more rows
  // than kWheels do not compile, but fewer would leave a null name that the loop then uses.
  const std::array<std::pair<const char*, glm::vec3>, CarScript::kWheels> at{{
      {"FrontLeft", {-0.85f, 0.0f, 1.3f}},
      {"FrontRight", {0.85f, 0.0f, 1.3f}},
      {"RearLeft", {-0.85f, 0.0f, -1.3f}},
      {"RearRight", {0.85f, 0.0f, -1.3f}},
  }};
  for (const auto& [name, position] : at) {
    auto& wheel = Node(w, colliders, name, {position}).AddComponent<eng::WheelCollider>();
    wheel.radius = kWheelRadius;
    wheel.suspensionDistance = 0.25f;
    wheel.spring = 20000.0f;
    wheel.damper = 2000.0f;
    wheel.sidewaysStiffness = 1.6f;
    // Collider and model are appended in the same pass, so an index means the same wheel in both
    // WCs and Wheels. Keep the two push_back calls together.
    script.WCs.push_back(&wheel);
    eng::SceneObject& model = w.CreateObject(name, &models);
    // The cylinder's axis is its y; the tyre turns about x.
    Shape(w, model, "Tyre", MeshKind::Cylinder, palette::kWheel,
          {{}, {0.0f, 0.0f, 90.0f}, {2.0f * kWheelRadius, 0.28f, 2.0f * kWheelRadius}});
    Shape(w, model, "Hub", MeshKind::Cylinder, palette::kChain,
          {{}, {0.0f, 0.0f, 90.0f}, {0.9f * kWheelRadius, 0.3f, 0.9f * kWheelRadius}});
    script.Wheels.push_back(&model);
  }
}

eng::SceneObject& SkidSmokeTemplate(eng::World& w) {
  eng::SceneObject& smoke = w.CreateTemplate("SkidSmoke");
  smoke.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // puffs rise
  auto& ps = smoke.AddComponent<eng::ParticleSystem>();
  // With no steady rate and no play on awake, the system puts out nothing by itself; puffs have to
  // be emitted by code. The cap of 80 allows about 72 a second even if each one lives the full 1.1
  // seconds.
  ps.rateOverTime = 0.0f;
  ps.startSpeed = eng::MinMaxFloat::Range(0.4f, 1.2f);
  ps.startLifetime = eng::MinMaxFloat::Range(0.6f, 1.1f);
  ps.startSize = eng::MinMaxFloat::Range(0.5f, 0.9f);
  ps.startColor = {0.85f, 0.85f, 0.85f, 0.55f};
  ps.coneAngle = 35.0f;
  ps.maxParticles = 80;
  ps.playOnAwake = false;
  return smoke;
}

eng::SceneObject& SkidTrailTemplate(eng::World& w) {
  eng::SceneObject& trail = w.CreateTemplate("SkidTrail");
  Shape(w, trail, "Mark", MeshKind::Box, {0.08f, 0.08f, 0.09f, 1.0f},
        {{0.0f, 0.01f, 0.0f}, {}, {0.26f, 0.01f, 0.7f}});
  return trail;
}

eng::SceneObject& Car(eng::World& w) {
  eng::SceneObject& car = w.CreateObject("Car");
  // Higher than wheel radius plus suspension, 0.36 + 0.25 = 0.61, so the car starts clear of the
  // ground and drops onto its wheels.
  car.transform().SetPosition({0.0f, 0.9f, 0.0f});
  auto& body = car.AddComponent<eng::Rigidbody>();
  body.mass = 200.0f;
  body.drag = 0.05f;
  body.angularDrag = 1.0f;
  auto& hull = car.AddComponent<eng::BoxCollider>();
  // The same box as the visible Body further down; change both together. Its underside is at 0.35
  // - 0.3 = 0.05, just above the wheel centres at 0.
  hull.size = {1.8f, 0.6f, 4.0f};
  hull.center = {0.0f, 0.35f, 0.0f};
  auto& script = car.AddComponent<CarScript>();
  script.rb = &body;
  // Lies 0.8 below the hull's underside. A low centre of mass makes a car harder to roll over.
  script.t_CenterOfMass = &Node(w, car, "CenterOfMass", {{0.0f, -0.75f, 0.0f}});
  auto& engine = car.AddComponent<eng::AudioSource>();
  engine.clip = "engine_loop";
  engine.loop = true;
  script.highAccel = &engine;
  car.AddComponent<EnableSound>();
  script.smokeTemplate = SkidSmokeTemplate(w).GetComponent<eng::ParticleSystem>();
  script.skidTrailTemplate = &SkidTrailTemplate(w);

  Shape(w, car, "Body", MeshKind::Box, palette::kCarBody,
        {{0.0f, 0.35f, 0.0f}, {}, {1.8f, 0.6f, 4.0f}});
  Shape(w, car, "Cabin", MeshKind::Box, palette::kGlass,
        {{0.0f, 0.85f, -0.3f}, {}, {1.5f, 0.45f, 2.0f}});
  Shape(w, car, "Roof", MeshKind::Box, palette::kCarBody,
        {{0.0f, 1.0f, -0.35f}, {}, {1.55f, 0.06f, 1.7f}});
  Lamps(w, car, script);
  Door(w, car);
  Wheels(w, car, script);
  return car;
}

void ChaseCam(eng::World& w, eng::SceneObject& car) {
  eng::SceneObject& cam = w.CreateObject("Camera");
  cam.SetTag(eng::Camera::kMainCameraTag);
  // The ground's diagonal is about 340 (240 * 1.41), so 400 keeps a far corner in view even from
  // the opposite one.
  cam.AddComponent<eng::Camera>().farClipPlane = 400.0f;
  cam.AddComponent<ChaseCamera>().target = &car;
}

// A pedal or steering pad: held while a finger stays on it, several at once.
eng::HoldButton& Pad(eng::World& w, eng::SceneObject& canvas, const std::string& name,
                     const std::string& label, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                     glm::vec4 color) {
  eng::SceneObject& pad = prefab::Element(w, canvas, name, anchor, offset, size);
  pad.AddComponent<eng::Image>().color = color;
  prefab::Label(w, pad, "Text", label, {0.5f, 0.5f}, {}, size, kPadFont).minFontSize = kMinFont;
  return pad.AddComponent<eng::HoldButton>();
}

// A switch in one of the two side columns: column -1 on the left, 1 on the right; row 0 lowest.
eng::Button& Switch(eng::World& w, eng::SceneObject& canvas, const std::string& name,
                    const std::string& label, float column, int row) {
  // The offset points inwards from the chosen edge: 30 + 120 = 150 on the left side, -150 on the
  // right. Rows step by 120 + 20 = 140, so row 0 is centred at 580 and row 3 at 1000.
  const glm::vec2 anchor{column < 0.0f ? 0.0f : 1.0f, 0.0f};
  const glm::vec2 offset{
      -column * (kMargin + 0.5f * kSwitchSize.x),
      kSwitchBottom + (kSwitchSize.y + kGap) * static_cast<float>(row) + 0.5f * kSwitchSize.y};
  eng::Button& button = prefab::Button(w, canvas, name, label, anchor, offset, kSwitchSize, kBlue);
  auto& text = *button.object().GetComponentInChildren<eng::Text>();
  text.object().GetComponent<eng::RectTransform>()->sizeDelta = kSwitchSize - glm::vec2(24.0f);
  text.fontSize = kSwitchFont;
  text.minFontSize = kMinFont;
  return button;
}

void Switches(eng::World& w, eng::SceneObject& canvas) {
  using prefab::OnClick;
  // Each type looked up here is added to the car just once, so the match is unambiguous.
  // EnableMarker sits on both blinkers and could not be told apart this way.
  auto& headlight = *w.FindObjectOfType<EnableHeadlight>();
  auto& headlamp = *w.FindObjectOfType<EnableHeadlamp>();
  // The binding names one component, but the handler calls two, so the box and the beam are
  // switched by one press.
  OnClick(Switch(w, canvas, "LightsButton", "Lights H", -1.0f, 3), headlight, "Switch",
          [&headlight, &headlamp] {
            headlight.Switch();
            headlamp.Switch();
          });
  auto& fog = *w.FindObjectOfType<EnableFoglight>();
  OnClick(Switch(w, canvas, "FogButton", "Fog F", -1.0f, 2), fog, "Switch",
          [&fog] { fog.Switch(); });
  auto& hazards = *w.FindObjectOfType<EnableScript>();
  auto& sound = *w.FindObjectOfType<EnableSound>();
  OnClick(Switch(w, canvas, "HazardsButton", "Hazards P", -1.0f, 1), hazards, "Switch",
          [&hazards, &sound] {
            hazards.Switch();
            sound.Switch();
          });
  auto& door = *w.FindObjectOfType<DoorLeft>();
  OnClick(Switch(w, canvas, "DoorButton", "Door O C", -1.0f, 0), door, "Swing",
          [&door] { door.Swing(); });
  auto& left = *w.FindObjectOfType<EnableScriptLeft>();
  auto& right = *w.FindObjectOfType<EnableScriptRight>();
  OnClick(Switch(w, canvas, "SignalLeftButton", "< Signal Q", 1.0f, 3), left, "Switch",
          [&left] { left.Switch(); });
  OnClick(Switch(w, canvas, "SignalsButton", "Signals T", 1.0f, 2), left, "Switch",
          [&left, &right] {
            left.Switch();
            right.Switch();
          });
  OnClick(Switch(w, canvas, "SignalRightButton", "Signal > E", 1.0f, 1), right, "Switch",
          [&right] { right.Switch(); });
}

void SlowMotion(eng::World& w, eng::SceneObject& canvas) {
  using namespace prefab;
  auto& slowmo = canvas.AddComponent<SlowmoToggler>();
  eng::Button& button = Switch(w, canvas, "SlowmoToggle", "Slow", 1.0f, 0);
  // The label moves right to make room for the check box.
  auto& label = *button.object()
                     .GetComponentInChildren<eng::Text>()
                     ->object()
                     .GetComponent<eng::RectTransform>();
  // Replaces the size that Switch gave the label: 240 - 90 = 150 wide and centred 35 right of the
  // middle, it ends at 230, 10 short of the button's edge.
  label.sizeDelta = {kSwitchSize.x - 90.0f, kSwitchSize.y};
  label.SetAnchoredPosition({35.0f, 0.0f});
  eng::SceneObject& box =
      Element(w, button.object(), "Box", {0.0f, 0.5f}, {50.0f, 0.0f}, {64.0f, 64.0f});
  box.AddComponent<eng::Image>().color = palette::kStripe;
  eng::SceneObject& mark = Element(w, box, "Checkmark", {0.5f, 0.5f}, {}, {40.0f, 40.0f});
  mark.AddComponent<eng::Image>().color = palette::kGold;
  // The toggle shares the object with the button from Switch. No click is bound to that button;
  // the change arrives through onValueChanged with the new state.
  auto& toggle = button.object().AddComponent<eng::Toggle>();
  toggle.graphic = &mark;
  toggle.onValueChanged.Add(slowmo, "Slowmo", [&slowmo](bool on) { slowmo.Slowmo(on); });
}

// Thumb reach on a phone held upright: steering bottom left, pedals bottom right, switches in
// columns up the sides clear of the car, the way back and the help at the top.
void Interface(eng::World& w, CarScript& car, BackToMap& exit) {
  using namespace prefab;
  eng::SceneObject& canvas = Canvas(w, "DemoCanvas");
  // Tall phones widen nothing: the pads keep their size and their gaps at every height.
  canvas.GetComponent<eng::Canvas>()->screenMatchMode = eng::ScreenMatchMode::Expand;
  canvas.AddComponent<AutoTapper>();
  canvas.AddComponent<LevelTitleHider>();
  auto& touch = canvas.AddComponent<TouchControls>();
  // Offsets are centres: the left pad covers x = 30 to 260 and the right one 280 to 510, which
  // gives a margin of 30 and a gap of 20.
  touch.left = &Pad(w, canvas, "SteerLeft", "<", {0.0f, 0.0f}, {145.0f, 175.0f}, kPad, kSteer);
  touch.right = &Pad(w, canvas, "SteerRight", ">", {0.0f, 0.0f}, {395.0f, 175.0f}, kPad, kSteer);
  touch.brake =
      &Pad(w, canvas, "Brake", "Brake", {1.0f, 0.0f}, {-395.0f, 175.0f}, kPad, palette::kDanger);
  // Brake reaches from y = 60 to 290 and Reverse from 310 to 460. Throttle spans the whole 60 to
  // 460 beside them, so kSwitchBottom at 520 leaves 60 free above the pedals.
  touch.reverse = &Pad(w, canvas, "Reverse", "Reverse", {1.0f, 0.0f}, {-395.0f, 385.0f},
                       {kPad.x, 150.0f}, palette::kDecline);
  touch.throttle = &Pad(w, canvas, "Throttle", "Go", {1.0f, 0.0f}, {-145.0f, 260.0f},
                        {kPad.x, 400.0f}, palette::kGo);
  car.touch = &touch;
  Switches(w, canvas);
  SlowMotion(w, canvas);

  eng::Button& map = Button(w, canvas, "MapButton", "Map", {0.0f, 1.0f}, {145.0f, -125.0f},
                            {230.0f, 130.0f}, palette::kSpend);
  map.object().GetComponentInChildren<eng::Text>()->minFontSize = kMinFont;
  OnClick(map, exit, "Leave", [&exit] { exit.Leave(); });

  // Reaches from 30 to 790 off the right edge. On a canvas 1080 wide its left end is at 290, and
  // the Map button ends at 260.
  eng::SceneObject& help =
      Element(w, canvas, "Help", {1.0f, 1.0f}, {-410.0f, -145.0f}, {760.0f, 170.0f});
  auto& panel = help.AddComponent<eng::Image>();
  panel.color = kPanel;
  // Presses pass through the panel instead of being caught by a box that is there to be read.
  panel.raycastTarget = false;
  help.AddComponent<DiceRewardButton>();
  Label(w, help, "Text",
        "Hold Go to drive, < > to steer,\n"
        "Brake to stop, Map to leave.\n"
        "Keys: arrows or WASD, Space, Esc",
        {0.5f, 0.5f}, {}, {730.0f, 160.0f}, 40)
      .minFontSize = kMinFont;
}

}  // namespace

void BuildVehicleDemoScene(eng::World& world) {
  Scenery(world);
  eng::SceneObject& car = Car(world);
  ChaseCam(world, car);
  auto& exit = world.CreateObject("DemoExit").AddComponent<BackToMap>();
  Interface(world, *car.GetComponent<CarScript>(), exit);
}

}  // namespace game
