// The game in a browser: the page's canvas, its touches and its storage around the same world
// the desktop runs. Everything lives as long as the page, so it is made once and kept.
#include <emscripten/emscripten.h>

#include <sys/stat.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AdOverlay.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/AudioMixer.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/platform/web/WebAudio.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebEvents.h"
#include "engine/platform/web/WebRunner.h"
#include "engine/platform/web/WebStorage.h"
#include "engine/render/Renderer.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/JsonStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/GameplayController.h"
#include "game/board/Upgrader.h"
#include "game/car/CarLevelManager.h"
#include "game/flow/SavedState.h"
#include "game/presentation/SaveNotice.h"
#include "game/presentation/demo/CarScript.h"
#include "game/scenes/GameSetup.h"
#include "game/services/AdService.h"
#include "game/services/Haptics.h"
#include "game/services/PublisherAnalytics.h"

namespace {

// Where the bundle's preloaded files sit in the page's file system (app/web/CMakeLists.txt).
constexpr const char* kAssets = "/assets";
constexpr const char* kFont = "/fonts/DejaVuSans-Bold.ttf";
constexpr const char* kSaveKey = "tapdrive.save";
// The log stays in the page's memory, read by window.tapdrive.log(): the console is the page's.
constexpr const char* kLogDir = "/logs";
constexpr const char* kLogFile = "/logs/tapdrive.log";
constexpr size_t kLogLimit = size_t{256} << 10;

struct Game {
  eng::Options options;
  std::unique_ptr<eng::JsonStore> store;
  std::unique_ptr<eng::WebCanvas> canvas;
  std::unique_ptr<eng::World> world;
  eng::Scenario scenario;
  std::unique_ptr<eng::WebEvents> events;
  std::unique_ptr<game::AdOverlay> overlay;
  std::unique_ptr<eng::WebAudio> audio;
  std::unique_ptr<eng::WebRunner> runner;
  std::string state;
  std::string log;
};

Game* gGame = nullptr;

// A point in drawable pixels (y up) as CSS pixels from the canvas's top left, as a page sees it.
nlohmann::json CssPoint(const Game& g, glm::vec2 pixels) {
  const glm::vec2 css(g.canvas->windowSize());
  const glm::vec2 drawable(g.canvas->drawableSize());
  const glm::vec2 scale = drawable / css;
  return {pixels.x / scale.x, (drawable.y - pixels.y) / scale.y};
}

nlohmann::json OnScreen(const Game& g, const eng::SceneObject& o) {
  const eng::Camera* camera = eng::Camera::Main(*g.world);
  if (!camera) return nullptr;
  const glm::vec3 p = camera->WorldToScreenPoint(o.transform().position());
  if (p.z <= 0.0f) return nullptr;
  return CssPoint(g, {p.x, p.y});
}

// The centre of every shown button and hold button, by its object's name.
nlohmann::json Buttons(const Game& g) {
  nlohmann::json out = nlohmann::json::object();
  auto add = [&](const eng::Component* c) {
    const auto* rect = c->object().GetComponent<eng::RectTransform>();
    if (rect && c->isActiveAndEnabled())
      out[c->object().name()] = CssPoint(g, rect->screenRect().center());
  };
  for (const eng::Button* b : g.world->FindObjectsOfType<eng::Button>())
    add(b);
  for (const eng::HoldButton* b : g.world->FindObjectsOfType<eng::HoldButton>())
    add(b);
  return out;
}

// Where a test's finger goes: the buy button, the first upgrader on the board, the car, and
// every button by name.
nlohmann::json Targets(const Game& g) {
  nlohmann::json out = {{"buy", nullptr}, {"upgrader", nullptr}, {"car", nullptr}};
  eng::World& w = *g.world;
  if (auto* board = w.FindObjectOfType<game::GameplayController>()) {
    if (eng::Button* buy = board->spawnerButton.get()) {
      if (auto* rect = buy->object().GetComponent<eng::RectTransform>()) {
        out["buy"] = CssPoint(g, rect->screenRect().center());
      }
    }
  }
  for (game::Upgrader* u : w.FindObjectsOfType<game::Upgrader>()) {
    if (u->targetDock) {
      out["upgrader"] = OnScreen(g, u->object());
      break;
    }
  }
  if (auto* car = w.FindObjectOfType<game::CarLevelManager>())
    out["car"] = OnScreen(g, car->object());
  out["buttons"] = Buttons(g);
  return out;
}

// What the page's tests read: the progress and where to touch. Nothing here can be written,
// and nothing in it is private to the player beyond the game's own progress.
const std::string& State(Game& g) {
  const eng::PrefStore& store = *g.store;
  nlohmann::json s = {
      {"frames", g.runner->frames()},
      {"firstFrameMs", g.runner->firstFrameMs()},
      {"scene", g.world->sceneIndex()},
      {"paused", g.world->time().paused},
      {"money", game::Read(store, game::saved::money)},
      {"level", game::Read(store, game::saved::fakeLevelNumber)},
      {"spawned", game::Read(store, game::saved::spawnNumber)},
      {"canvas", {g.canvas->drawableSize().x, g.canvas->drawableSize().y}},
      {"css", {g.canvas->windowSize().x, g.canvas->windowSize().y}},
      {"failedSaves", g.store->failedSaves()},
      {"saveNotice", nullptr},
      {"targets", Targets(g)},
  };
  if (auto* notice = g.world->FindObjectOfType<game::SaveNotice>()) {
    if (auto* text = notice->object().GetComponent<eng::Text>()) s["saveNotice"] = text->text;
  }
  if (auto* car = g.world->FindObjectOfType<game::CarLevelManager>()) {
    s["car"] = {{"level", car->carLevel}, {"nitro", car->nitroLevel}};
  }
  // The test drive's car: where it is, its front wheels' steering and its lamps.
  if (auto* demo = g.world->FindObjectOfType<game::CarScript>()) {
    const glm::vec3 p = demo->transform().position();
    const eng::WheelCollider* front = demo->WCs.empty() ? nullptr : demo->WCs[0].get();
    const auto* headlights = g.world->FindPath("Car/HeadLights");
    const auto* lamps = headlights ? headlights->GetComponent<eng::MeshRenderer>() : nullptr;
    s["testDrive"] = {{"position", {p.x, p.y, p.z}},
                      {"steer", front ? front->steerAngle : 0.0f},
                      {"braking", demo->brakeLight && demo->brakeLight->activeSelf()},
                      {"headlights", lamps && lamps->enabled()}};
  }
  g.state = s.dump();
  return g.state;
}

// Lines go to the page's memory, not the console; where that fails they stay on the console.
void KeepLogInPage() {
  ::mkdir(kLogDir, 0755);
  eng::Log::SetFileLimit(kLogLimit);
  if (eng::Log::SetFile(kLogFile)) {
    eng::Log::SetEcho(false);
  } else {
    eng::Log::Write("tapdrive: the log cannot be kept in the page; it goes to the console");
  }
}

// The log as kept, the rolled-over part first.
const std::string& LogText(Game& g) {
  g.log.clear();
  for (const std::string& path : {std::string(kLogFile) + ".1", std::string(kLogFile)}) {
    std::ifstream in(path, std::ios::binary);
    g.log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return g.log;
}

bool Start(Game& g) {
  KeepLogInPage();
  // The game looks for its files where the bundle put them.
  setenv("TAPDRIVE_ASSETS_DIR", kAssets, 1);
  setenv("TAPDRIVE_FONT", kFont, 1);
  g.options.remoteConfig = std::string(kAssets) + "/remote-config.example.json";
  g.store = std::make_unique<eng::JsonStore>(
      eng::LoadFromBrowser(kSaveKey),
      [](const std::string& document) { return eng::KeepInBrowser(kSaveKey, document); });

  std::string error;
  g.canvas = eng::WebCanvas::Open(error);
  if (!g.canvas) {
    eng::Log::Write("tapdrive: " + error);
    return false;
  }
  eng::Log::Write("canvas: " + g.canvas->description());
  g.world = std::make_unique<eng::World>(*g.store, g.options.seed);
  game::InstallGame(*g.world, g.scenario, g.options);
  // The browser refuses to vibrate before the player's first touch.
  if (auto* haptics = g.world->GetSystem<game::Haptics>()) haptics->WaitForFirstTouch();
  auto& renderer = g.world->AddSystem(std::make_unique<eng::Renderer>(eng::kWebGl2Shaders));
  auto* input = g.world->GetSystem<eng::Input>();
  if (!renderer.Init() || !input) {
    eng::Log::Write("tapdrive: the renderer cannot run on this browser's WebGL2");
    return false;
  }
  if (!g.world->LoadSceneNow(0)) eng::Log::Write("tapdrive: the first scene could not be built");

  g.events = std::make_unique<eng::WebEvents>(*input);
  g.overlay = std::make_unique<game::AdOverlay>(g.world->GetSystem<game::AdService>(),
                                                g.world->GetSystem<game::PublisherAnalytics>());
  renderer.overlay = [&g](eng::UiBatch& ui) { g.overlay->Paint(ui); };
  g.events->pointerFilter = [&g](int finger, glm::vec2 p, bool down) {
    return g.overlay->Pointer(finger, p, down);
  };
  g.events->SetSizes(g.canvas->windowSize(), g.canvas->drawableSize());
  if (auto* mixer = g.world->GetSystem<eng::AudioMixer>()) {
    g.audio = std::make_unique<eng::WebAudio>(*mixer);
  }
  g.runner = std::make_unique<eng::WebRunner>(*g.world, *g.canvas, renderer, *g.events);
  eng::Log::Write("tapdrive " TAPDRIVE_VERSION " started in the browser");
  g.runner->Start();
  return true;
}

}  // namespace

extern "C" {

// The JSON text behind window.tapdrive.state() (index.html); "{}" before the game runs.
EMSCRIPTEN_KEEPALIVE const char* tapdrive_state() {
  if (!gGame || !gGame->runner) return "{}";
  return State(*gGame).c_str();
}

// The game's log lines (index.html's window.tapdrive.log()).
EMSCRIPTEN_KEEPALIVE const char* tapdrive_log() {
  if (!gGame) return "";
  return LogText(*gGame).c_str();
}

// The page is being left (a reload, a closed tab): save as when it goes hidden.
EMSCRIPTEN_KEEPALIVE void tapdrive_page_hidden() {
  if (gGame && gGame->runner) gGame->runner->Hide();
}
}

int main() {
  gGame = new Game();
  bool started = false;
  try {
    started = Start(*gGame);
  } catch (const std::exception& e) {
    eng::Log::Write(std::string("tapdrive: ") + e.what());
  }
  if (!started) {
    EM_ASM({
      if (Module.showError)
        Module.showError('This browser cannot run tapdrive (WebGL2 is needed).');
    });
    return 1;
  }
  return 0;
}
