/*
 * Builds a small level scene in code and gives tests short ways to drive and inspect it. The
 * constructor adds the systems and registers two scenes with one builder; the board itself appears
 * only when Load runs Build and a first frame. Tests therefore set the scene content before Load
 * and use the object accessors after it. They act through Frames, Drag or Put and read results
 * from the world, the store or the recorder that receives the telemetry. The private helpers
 * create objects and fill in by hand the references between components.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardCommands.h"
#include "game/board/DockScript.h"
#include "game/board/GameplayController.h"
#include "game/board/IncomeButton.h"
#include "game/board/UpgradeVisualizer.h"
#include "game/board/Upgrader.h"
#include "game/car/CarLevelManager.h"
#include "game/car/CarPositionerScript.h"
#include "game/flow/SavedState.h"
#include "game/services/AdService.h"
#include "game/services/PublisherAnalytics.h"
#include "game/services/RemoteSettings.h"
#include "game/services/TelemetryLog.h"
#include "game/services/TelemetryRecorder.h"

namespace game::testing {

// A level scene with only what the board needs: a camera looking straight down on a row of
// dock slots, the surface under them, a car further along, the buy and income buttons, and a
// car level manager with the part models the upgraders can reach.
//
// Layers: 8 upgraders, 9 dock slots, 10 the board surface, 11 the car.
struct BoardFixture {
  static constexpr int kDocks = 5;
  static constexpr int kUpgraderLayer = 8;
  static constexpr int kDockLayer = 9;
  static constexpr int kSurfaceLayer = 10;
  static constexpr int kCarLayer = 11;

  eng::MemoryStore store;
  eng::World world{store};
  // Does not own the recorder: the telemetry log's writer does, so the pointer is good while the
  // world keeps that system.
  TelemetryRecorder* telemetry = nullptr;
  // Scene content a test may change before Load.
  int docks = kDocks;
  std::string carName = "Car";

  BoardFixture() {
    eng::Log::SetEcho(false);
    world.AddSystem(std::make_unique<eng::Input>());
    world.AddSystem(std::make_unique<eng::PointerRouter>());
    world.AddSystem(std::make_unique<eng::Physics>());
    world.AddSystem(std::make_unique<RemoteSettings>());
    auto sink = std::make_unique<TelemetryRecorder>();
    // Taken before the move below, after which the local pointer is null.
    telemetry = sink.get();
    // Added before the analytics, whose constructor takes a reference to it.
    auto& log = world.AddSystem(std::make_unique<TelemetryLog>(world.time(), std::move(sink)));
    world.AddSystem(std::make_unique<PublisherAnalytics>(log));
    AdConfig ads;
    ads.rewarded.availability = AdAvailability::never;
    world.AddSystem(std::make_unique<AdService>(world.time(), ads));
    // Both names lead to the same builder, so a test can change scene and meet the same layout.
    // The lambdas read docks and carName when a scene loads, not here, and they hold this, so the
    // fixture must stay where it was constructed.
    world.SetSceneList({{"Level", [this](eng::World& w) { Build(w); }},
                        {"Level2", [this](eng::World& w) { Build(w); }}});
  }

  // Loads a level scene and runs one frame, so every first-frame hook has run.
  void Load(int index = 0) {
    world.LoadSceneNow(index);
    Frames(1);
  }
  // Fixed steps of a sixtieth of a second: 60 frames are one second of game time, however long the
  // test takes.
  void Frames(long n) {
    for (long i = 0; i < n; ++i)
      world.Frame(1.0f / 60.0f);
  }
  // Hands over Frames as the way to let time pass, so a drag runs at the same step as the rest of
  // the test.
  void Drag(eng::SceneObject& from, eng::SceneObject& to, int steps = 12) {
    DragWithPointer(
        world, [this](long n) { Frames(n); }, from, to, steps);
  }

  // The scene accessors dereference what the world finds without a check, so they need a loaded
  // scene, and a dock index has to lie between 0 and docks - 1.
  GameplayController& board() { return *world.FindObjectOfType<GameplayController>(); }
  CarLevelManager& car() { return *world.FindObjectOfType<CarLevelManager>(); }
  IncomeButton& income() { return *world.FindObjectOfType<IncomeButton>(); }
  AdService& ads() { return *world.GetSystem<AdService>(); }
  RemoteSettings& remote() { return *world.GetSystem<RemoteSettings>(); }
  eng::SceneObject& dockObject(int i) { return *world.FindPath("Board/Dock" + std::to_string(i)); }
  DockScript& dock(int i) { return *dockObject(i).GetComponent<DockScript>(); }
  // The active upgrader whose slot is dock i, or null.
  Upgrader* on(int i) {
    // Goes by the upgrader's own target and not by the dock's isEmpty flag, so a test can hold one
    // against the other. If two upgraders shared a dock, the first one found would be returned.
    for (Upgrader* u : world.FindObjectsOfType<Upgrader>())
      if (u->targetDock == &dockObject(i)) return u;
    return nullptr;
  }
  std::vector<Upgrader*> upgraders() { return world.FindObjectsOfType<Upgrader>(); }
  eng::SceneObject& carObject() { return car().object(); }

  // Money is read from and written to the store itself, not through a component, so a test can set
  // the starting amount before Load.
  float money() { return Read(store, saved::money); }
  void SetMoney(float m) { Write(store, saved::money, m); }
  int spawnNumber() { return Read(store, saved::spawnNumber); }

  // "upgrade" reports, as "key=value".
  std::vector<std::string> UpgradeEvents() const {
    // Looks at the first parameter of each report only. Text is taken as it is and a double gets
    // six decimals, so 2.0 reads "2.000000"; a value of another type adds nothing.
    std::vector<std::string> out;
    for (const TelemetryRecord& r : telemetry->records()) {
      if (r.event != "upgrade" || !r.params || r.params->empty()) continue;
      const auto& [key, value] = r.params->front();
      if (const auto* s = std::get_if<std::string>(&value)) out.push_back(key + "=" + *s);
      if (const auto* d = std::get_if<double>(&value))
        out.push_back(key + "=" + std::to_string(*d));
    }
    return out;
  }
  const TelemetryRecord* Last(const std::string& operation, const std::string& event = "") {
    // Runs through all the records so that the latest match wins, and stays null without one. An
    // empty event matches any record of the operation. The result points into the recorder's
    // vector, so use it before more telemetry is written or the records are cleared.
    const TelemetryRecord* found = nullptr;
    for (const TelemetryRecord& r : telemetry->records())
      if (r.operation == operation && (event.empty() || r.event == event)) found = &r;
    return found;
  }

  // Puts an upgrader of a given kind and level on dock i, as a restore from the save would.
  Upgrader& Put(int i, UpgraderType type, int level) {
    DockScript& d = dock(i);
    eng::SceneObject& copy = world.Instantiate(*d.upgrader, d.transform().position(),
                                               d.upgrader->transform().rotation(), &d.object());
    // The dock is marked as taken and the copy gets its slot, kind and level before the frame
    // below, so the first-frame hooks already see them instead of the template's values.
    d.isEmpty = false;
    Upgrader& u = *copy.GetComponent<Upgrader>();
    u.targetDock = &d.object();
    u.upgraderType = type;
    u.level = level;
    Frames(1);
    return u;
  }

 private:
  static eng::SceneObject& Child(eng::World& w, eng::SceneObject& parent, const std::string& name,
                                 bool active = true) {
    eng::SceneObject& o = w.CreateObject(name, &parent);
    o.SetActive(active);
    return o;
  }
  static void Looks(eng::World& w, eng::SceneObject& parent, const std::string& name, int count,
                    eng::List<eng::Ptr<eng::SceneObject>>& out) {
    // Creates the models switched off and lists them in order, so the place in the list equals the
    // number in the name: a count of 5 gives 0 to 4.
    for (int i = 0; i < count; ++i)
      out.push_back(&Child(w, parent, name + std::to_string(i), false));
  }
  static eng::BoxCollider& Box(eng::SceneObject& o, glm::vec3 size, bool trigger, int layer) {
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    o.SetLayer(layer);
    return box;
  }
  static eng::Text& Label(eng::World& w, eng::SceneObject& parent, const std::string& name) {
    return Child(w, parent, name).AddComponent<eng::Text>();
  }

  eng::SceneObject& UpgraderTemplate(eng::World& w) {
    eng::SceneObject& t = w.CreateTemplate("Upgrader");
    t.SetTag("Upgrader");
    Box(t, {1.0f, 1.0f, 1.0f}, true, kUpgraderLayer);
    auto& u = t.AddComponent<Upgrader>();
    u.getPosSpeed = 20.0f;
    // The two masks name different layers, so a hit on the board surface cannot be taken for a hit
    // on the car.
    u.mask = eng::LayerBit(kSurfaceLayer);
    u.maskForCar = eng::LayerBit(kCarLayer);
    u.offsetToHit = {0.0f, 0.4f, 0.0f};
    u.upgradertypeCount = 4;
    u.sphere = &Child(w, t, "Sphere");
    eng::SceneObject& badge = Child(w, t, "Badge");
    badge.AddComponent<eng::Image>().sprite = "badge";
    u.levelText = &Label(w, badge, "Level");
    eng::SceneObject& looks = Child(w, t, "Looks");
    // The nitro, roller and digger counts here equal those of the car's own lists in Car; change
    // them together, or one side could show a part that the other lacks.
    Looks(w, looks, "wheel", 5, u.wheels);
    Looks(w, looks, "nitro", 5, u.nitros);
    Looks(w, looks, "engine", 5, u.engines);
    Looks(w, looks, "roller", 5, u.rollers);
    Looks(w, looks, "digger", 3, u.diggers);
    Looks(w, looks, "chain", 3, u.chains);
    Looks(w, looks, "gun", 5, u.guns);
    return t;
  }

  void Car(eng::World& w) {
    // The car stands at its rest marker, the track's origin, beyond the board.
    eng::SceneObject& track = w.CreateObject("Track");
    // With the track at z 10 the car's box covers z 8.5 to 11.5, while the board surface ends at z
    // 4, so a point on the screen lies over one of them at most.
    track.transform().SetPosition({0.0f, 0.0f, 10.0f});
    eng::SceneObject& carObj = w.CreateObject(carName, &track);
    Box(carObj, {3.0f, 1.0f, 3.0f}, false, kCarLayer);
    auto& car = carObj.AddComponent<CarLevelManager>();
    // Neither marker is given a position of its own, so the two coincide and leave the car no
    // stretch to travel.
    car.minPos = &w.CreateObject("MinPos", &track);
    car.maxPos = &w.CreateObject("MaxPos", &track);
    Looks(w, carObj, "Nitro", 5, car.nitros);
    Looks(w, carObj, "Roller", 5, car.rollers);
    Looks(w, carObj, "Digger", 3, car.diggers2);
    car.fakeRope = &Child(w, carObj, "FakeRope", false);
    eng::SceneObject& ui = w.CreateObject("CarUI");
    car.nitroLevelText = &Label(w, ui, "NitroLevel");
    car.wheelLevelText = &Label(w, ui, "WheelLevel");
    car.rollerLevelText = &Label(w, ui, "RollerLevel");
    car.moneyText = &Label(w, ui, "Money");
    car.moneyUI = &Child(w, ui, "MoneyUI");
    car.moneyUI->AddComponent<eng::Animation>();
    car.moneyVisualparent = &Child(w, ui, "Popups");
    car.moneySpawnPoints.push_back(&Child(w, ui, "PopupPoint"));
    eng::SceneObject& popup = w.CreateTemplate("MoneyVisual");
    Label(w, popup, "Text");
    car.moneyvisual = &popup;
    // Swallows taps on the board, so dragging pays no tap income.
    car.clickerArea = eng::LayerBit(kUpgraderLayer) | eng::LayerBit(kDockLayer) |
                      eng::LayerBit(kSurfaceLayer) | eng::LayerBit(kCarLayer);

    // The tap drive is found by the car but stays disabled: the car must not move here.
    eng::SceneObject& drive = w.CreateObject("Drive");
    drive.AddComponent<CarPositionerScript>().SetEnabled(false);

    eng::SceneObject& popupUi = w.CreateObject("UpgradePopup");
    auto& vis = popupUi.AddComponent<UpgradeVisualizer>();
    popupUi.AddComponent<eng::Animation>();
    vis.reachedLevelText = &Label(w, popupUi, "Reached");
    vis.previousLevelText = &Label(w, popupUi, "Previous");
    vis.nitroUI = &Child(w, popupUi, "NitroUI");
    vis.wheelUI = &Child(w, popupUi, "WheelUI");
    vis.rollerUI = &Child(w, popupUi, "RollerUI");
    vis.engineUI = &Child(w, popupUi, "EngineUI");
  }

  void Build(eng::World& w) {
    eng::SceneObject& cam = w.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<eng::Camera>();
    // At z 4 the camera stands between the docks at z 0 and the car at z 10, since a drag from one
    // to the other needs both ends on screen.
    cam.transform().SetPosition({0.0f, 20.0f, 4.0f});
    cam.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});

    // Made first, because the docks and the controller below both keep a reference to it.
    eng::SceneObject& template_ = UpgraderTemplate(w);
    eng::SceneObject& boardObj = w.CreateObject("Board");
    eng::SceneObject& surface = Child(w, boardObj, "Surface");
    // The top of the surface lies at y -0.5 + 0.1 = -0.4. A hit there plus the template's
    // offsetToHit of 0.4 gives y 0, the height of the docks.
    surface.transform().SetPosition({0.0f, -0.5f, 0.0f});
    Box(surface, {30.0f, 0.2f, 8.0f}, false, kSurfaceLayer);
    for (int i = 0; i < docks; ++i) {
      eng::SceneObject& d = Child(w, boardObj, "Dock" + std::to_string(i));
      d.SetTag("Dock");
      // Five docks stand at x -6, -3, 0, 3 and 6, with gaps of 1.8 between their boxes. More docks
      // extend the row to the right only, and dock 7 would reach x 15, the edge of the surface.
      d.transform().SetPosition({-6.0f + 3.0f * static_cast<float>(i), 0.0f, 0.0f});
      Box(d, {1.2f, 0.2f, 1.2f}, true, kDockLayer);
      auto& ds = d.AddComponent<DockScript>();
      ds.upgrader = &template_;
      // Both strings come from the index, so no two docks share one: dock 2 gets "dock2" and
      // "dock2type".
      ds.dockNumber = "dock" + std::to_string(i);
      ds.dockNumber2 = "dock" + std::to_string(i) + "type";
    }

    Car(w);

    eng::SceneObject& canvas = w.CreateObject("LevelCanvas");
    eng::SceneObject& buy = Child(w, canvas, "Buy");
    auto& buyButton = buy.AddComponent<eng::Button>();
    eng::SceneObject& buyAd = Child(w, canvas, "BuyWithAd");
    auto& buyAdButton = buyAd.AddComponent<eng::Button>();
    eng::SceneObject& incomeObj = Child(w, canvas, "Income");
    auto& incomeButton = incomeObj.AddComponent<eng::Button>();
    auto& income = incomeObj.AddComponent<IncomeButton>();
    income.costText = &Label(w, incomeObj, "Cost");

    eng::SceneObject& controllerObj = w.CreateObject("Gameplay");
    auto& c = controllerObj.AddComponent<GameplayController>();
    // Dock 2 is the middle one of the default five. With one or two docks the first is used
    // instead; with none the lookup would dereference null, so docks must be at least 1.
    c.firstDock = dockObject(w, 2 < docks ? 2 : 0).GetComponent<DockScript>();
    c.spawnerButton = &buyButton;
    c.spawnerButtonWithAdd = &buyAdButton;
    c.upgraderTemplate = &template_;
    c.spawnCostText = &Label(w, buy, "Price");
    c.notenouhgccost = &Label(w, buyAd, "Price");
    c.tutorial1 = &Child(w, canvas, "Tutorial1", false);
    c.tutorial2 = &Child(w, canvas, "Tutorial2", false);
    c.incomebtn = &income;
    c.platform = &boardObj;
    c.levelCanvas = &canvas;

    // The handlers hold references to components of this scene, so a button must not be clicked
    // once its target has been destroyed.
    buyButton.onClick.Add(c, "SpawnUpgrader", [&c] { c.SpawnUpgrader(); });
    buyAdButton.onClick.Add(c, "SpawnUpgraderWithAdd", [&c] { c.SpawnUpgraderWithAdd(); });
    incomeButton.onClick.Add(income, "SetIncome", [&income] { income.SetIncome(); });
  }

  // Takes the world being built and finds the dock by path, so Build can call it only after its
  // loop has created the docks.
  static eng::SceneObject& dockObject(eng::World& w, int i) {
    return *w.FindPath("Board/Dock" + std::to_string(i));
  }
};

}  // namespace game::testing
