/*
 * Builds a small car level in memory and steps it frame by frame, so tests can work on the real
 * car components. Build() creates the systems, then the track with its markers and finish, then
 * the car with its part models, labels, money widget and popup, filling the components' fields by
 * hand. Start() runs the first frame, in which the car restores its saved levels, so saves have to
 * be in the store by then. The object pointers kept here are borrowed from the world and stay null
 * until Build().
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animation.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "game/board/UpgradeVisualizer.h"
#include "game/car/CarLevelManager.h"
#include "game/car/CarPositionerScript.h"
#include "game/car/MoneyVisual.h"
#include "game/car/NitroController.h"
#include "game/car/Rotator.h"
#include "game/car/WheelScript.h"
#include "game/services/RemoteSettings.h"

namespace cartest {

// A level scene's car in code: the car with its level manager and tap drive, the two
// markers, part models, labels, the money widget and popup template, the upgrade popup, a
// finish, a main camera and a tap blocker on the clicker layer. Build() wires it; Start()
// runs the first frame. Change `options` before Build() to vary the scene content.
struct CarFixture {
  // A level is an index into its model list, so a count also sets the highest level that has a
  // model.
  struct Options {
    std::string carName = "Car";
    glm::vec3 origin{0.0f, 0.0f, 10.0f};  // minPos at scene start
    int nitroModels = 4;                  // levels 0..3
    int wheelModels = 5;                  // levels 0..4
    int chainModels = 4;
    int engineModels = 3;
    int rollerModels = 3;  // 0: a car without roller looks
    int diggerModels = 4;  // 0: a car without digger looks
    bool engineVisualize = true;
    float finishZ = 100.0f;
  };

  // Shared by the blocker and both clicker masks set in Build(); the three have to agree for the
  // blocker to count as a clicker object.
  static constexpr int kClickerLayer = 8;
  static constexpr float kDt = 1.0f / 60.0f;
  // A screen point whose ray misses the blocker, and one that hits it.
  static constexpr glm::vec2 kFreePoint{100.0f, 1800.0f};
  static constexpr glm::vec2 kBlockedPoint{540.0f, 960.0f};

  // Declared before world, which is built on it: members are destroyed in reverse order, so the
  // store outlives the world.
  eng::MemoryStore store;
  eng::World world{store};
  Options options;

  eng::Input* input = nullptr;
  eng::Physics* physics = nullptr;
  game::RemoteSettings* remote = nullptr;
  eng::SceneObject* track = nullptr;
  eng::SceneObject* car = nullptr;
  eng::SceneObject* minPos = nullptr;
  eng::SceneObject* maxPos = nullptr;
  eng::SceneObject* finish = nullptr;
  eng::SceneObject* moneyUI = nullptr;
  eng::SceneObject* moneyTemplate = nullptr;
  eng::SceneObject* fakeRope = nullptr;
  eng::SceneObject* bodyRotRef = nullptr;
  game::CarLevelManager* clm = nullptr;
  game::CarPositionerScript* cps = nullptr;
  game::UpgradeVisualizer* popup = nullptr;
  game::Rotator* rotator = nullptr;
  // Filled in the same order as clm->wheels, so an index means the same wheel in both.
  std::vector<game::WheelScript*> wheelScripts;
  std::vector<eng::ParticleSystem*> dust;

  // Turns off the echo alone: an eng::LogCapture still receives the lines, which the level tests
  // rely on.
  CarFixture() { eng::Log::SetEcho(false); }
  // Colliders leave the physics world through their disable hooks.
  ~CarFixture() { world.Shutdown(); }
  CarFixture(const CarFixture&) = delete;
  CarFixture& operator=(const CarFixture&) = delete;

  eng::SceneObject& Child(eng::SceneObject& parent, const std::string& name, bool active = true) {
    eng::SceneObject& o = world.CreateObject(name, &parent);
    o.SetActive(active);
    return o;
  }
  eng::Text& Label(const std::string& name) {
    return world.CreateObject(name).AddComponent<eng::Text>();
  }
  // Names run from the stem with 0 upward, and the number is the level the model stands for. The
  // models start active, and the car's first frame picks what to show. A count of 0 gives an empty
  // list, meaning a car without those looks.
  eng::List<eng::Ptr<eng::SceneObject>> Models(eng::SceneObject& parent, const std::string& stem,
                                               int count) {
    eng::List<eng::Ptr<eng::SceneObject>> out;
    for (int i = 0; i < count; ++i)
      out.emplace_back(&Child(parent, stem + std::to_string(i)));
    return out;
  }
  static eng::AnimationClip Clip(const std::string& name) {
    eng::AnimationClip c;
    c.name = name;
    // Both keys hold the scale at 1, so the clip lasts half a second and plays without changing
    // the object's size.
    c.curves.push_back({"", eng::AnimProperty::LocalScale, {{0.0f, {1, 1, 1}}, {0.5f, {1, 1, 1}}}});
    return c;
  }

  void Build() {
    // The systems come first, since the colliders made below belong to the physics world.
    input = &world.AddSystem(std::make_unique<eng::Input>());
    physics = &world.AddSystem(std::make_unique<eng::Physics>());
    remote = &world.AddSystem(std::make_unique<game::RemoteSettings>());

    eng::SceneObject& cam = world.CreateObject("MainCamera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 2.0f, -10.0f});
    cam.AddComponent<eng::Camera>();
    eng::SceneObject& blocker = world.CreateObject("ClickBlocker");
    blocker.SetLayer(kClickerLayer);
    // Ten units from the camera along z and at the same height, so a ray through kBlockedPoint
    // meets it.
    blocker.transform().SetPosition({0.0f, 2.0f, 0.0f});
    blocker.AddComponent<eng::BoxCollider>();

    track = &world.CreateObject("Track");
    // Markers, finish and car are all children of Track, so their local z values can be compared
    // directly.
    minPos = &Child(*track, "MinPos");
    minPos->transform().SetLocalPosition(options.origin);
    maxPos = &Child(*track, "MaxPos");
    // The far marker starts 5 past the near one: with the default options, z 15 against 10.
    maxPos->transform().SetLocalPosition(options.origin + glm::vec3(0, 0, 5));
    finish = &Child(*track, "Finish");
    finish->SetTag("Finish");
    finish->transform().SetLocalPosition({0.0f, 0.0f, options.finishZ});

    car = &Child(*track, options.carName);
    car->SetTag("Player");
    clm = &car->AddComponent<game::CarLevelManager>();
    cps = &car->AddComponent<game::CarPositionerScript>();

    eng::SceneObject& nitroRoot = Child(*car, "Nitros");
    clm->nitros = Models(nitroRoot, "Nitro", options.nitroModels);
    // Starts at 1: the level 0 model gets no controller and no flame. After a restore at level 1,
    // cps->nitro is the controller found on Nitro1.
    for (size_t i = 1; i < clm->nitros.size(); ++i) {
      auto& nc = clm->nitros[i]->AddComponent<game::NitroController>();
      auto& flame = Child(*clm->nitros[i], "Flame").AddComponent<eng::ParticleSystem>();
      flame.startSpeed = eng::MinMaxFloat::Range(8.0f, 12.0f);
      nc.nitros.emplace_back(&flame);
    }
    for (int w = 0; w < 2; ++w) {
      eng::SceneObject& wheel = Child(*car, "Wheel" + std::to_string(w));
      auto& ws = wheel.AddComponent<game::WheelScript>();
      ws.wheels = Models(wheel, "WheelModel", options.wheelModels);
      ws.chains = Models(wheel, "ChainModel", options.chainModels);
      wheelScripts.push_back(&ws);
      clm->wheels.emplace_back(&wheel);
      // The first wheel alone gets a Rotator, so it is the one wheel the positioner can turn
      // through cps->rotators.
      if (w == 0) rotator = &wheel.AddComponent<game::Rotator>();
    }
    eng::SceneObject& parts = Child(*car, "Parts");
    clm->engineVisuals = Models(parts, "Engine", options.engineModels);
    clm->rollers = Models(parts, "Roller", options.rollerModels);
    clm->diggers2 = Models(parts, "Digger", options.diggerModels);
    clm->engineVisualize = options.engineVisualize;
    // Starts hidden, so finding it active after Start() shows that the car turned it on.
    fakeRope = &Child(*car, "FakeRope", false);
    clm->fakeRope = fakeRope;

    clm->wheelLevelText = &Label("WheelLevelText");
    clm->nitroLevelText = &Label("NitroLevelText");
    clm->engineLevelText = &Label("EngineLevelText");
    clm->rollerLevelText = &Label("RollerLevelText");
    clm->minPos = minPos;
    clm->maxPos = maxPos;
    // A layer mask made from the layer number, not the number itself; the positioner below gets
    // the same one.
    clm->clickerArea = eng::LayerBit(kClickerLayer);

    moneyUI = &world.CreateObject("MoneyUI");
    auto& anim = moneyUI->AddComponent<eng::Animation>();
    // Off, so the pulse plays when game code asks for it and not from the first frame.
    anim.playAutomatically = false;
    anim.AddClip(Clip("MoneyPulse"));
    clm->moneyUI = moneyUI;
    clm->moneyText = &moneyUI->AddComponent<eng::Text>();
    clm->moneyVisualparent = &world.CreateObject("MoneyVisuals");
    moneyTemplate = &world.CreateTemplate("MoneyVisual");
    moneyTemplate->AddComponent<game::MoneyVisual>();
    moneyTemplate->AddComponent<eng::Text>();
    clm->moneyvisual = moneyTemplate;
    for (int i = 0; i < 2; ++i) {
      eng::SceneObject& p = Child(*car, "MoneySpawn" + std::to_string(i));
      p.transform().SetLocalPosition({static_cast<float>(i), 3.0f, 0.0f});
      clm->moneySpawnPoints.emplace_back(&p);
    }

    cps->minTarget = minPos;
    cps->maxTarget = maxPos;
    cps->goBackSpeed = 10.0f;
    cps->goForwardSpeed = 2.0f;
    cps->cooldTimeRef = 1.0f;
    cps->rotators.emplace_back(rotator);
    cps->wheelsTurnSpeedSlow = {90.0f, 0.0f, 0.0f};
    cps->wheelsTurnSpeedFast = {720.0f, 0.0f, 0.0f};
    cps->body = &Child(*car, "Body");
    bodyRotRef = &Child(*car, "BodyRotRef");
    cps->bodyRotRef = bodyRotRef;
    cps->rotSpeedUp = 5.0f;
    cps->rotSpeedDown = 5.0f;
    cps->clickerArea = eng::LayerBit(kClickerLayer);
    for (int i = 0; i < 2; ++i) {
      // Created inactive, so an active dust object after Start() is the car's doing.
      eng::SceneObject& d = Child(*car, "Dust" + std::to_string(i), false);
      dust.push_back(&d.AddComponent<eng::ParticleSystem>());
      cps->wheelParticles.emplace_back(dust.back());
    }
    cps->distanceText = &Label("DistanceText");

    eng::SceneObject& popupObj = world.CreateObject("UpgradePopup");
    popup = &popupObj.AddComponent<game::UpgradeVisualizer>();
    auto& popupAnim = popupObj.AddComponent<eng::Animation>();
    popupAnim.playAutomatically = false;
    popupAnim.AddClip(Clip("UPGRADEVIS"));
    popupAnim.AddClip(Clip("UPGRADEVIS 1"));
    popup->reachedLevelText = &Label("ReachedLevelText");
    popup->previousLevelText = &Label("PreviousLevelText");
    popup->nitroUI = &Child(popupObj, "NitroUI", false);
    popup->wheelUI = &Child(popupObj, "WheelUI", false);
    popup->rollerUI = &Child(popupObj, "RollerUI", false);
    popup->engineUI = &Child(popupObj, "EngineUI", false);
  }

  void Start() { world.Frame(kDt); }
  // With the default step 60 frames are one second; an n of 0 or less runs none.
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i)
      world.Frame(dt);
  }
  // One finger down for a frame, then up for a frame.
  void Tap(glm::vec2 at = kFreePoint) {
    // A tap also moves the world on by two frames, about 0.033 seconds, which counts towards
    // running timers.
    input->FeedPointer(0, at, true);
    world.Frame(kDt);
    input->FeedPointer(0, at, false);
    world.Frame(kDt);
  }

  float CarZ() const { return car->transform().localPosition().z; }
  float MinZ() const { return minPos->transform().localPosition().z; }
  float MaxZ() const { return maxPos->transform().localPosition().z; }
  // Read from the store, not from the money label, so it is the saved amount that is checked.
  float Money() const { return store.GetFloat("money"); }
  float TotalEarn() const { return store.GetFloat("total_earn"); }
};

}  // namespace cartest
