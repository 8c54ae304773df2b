#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AdOverlay.h"
#include "app/InstalledAssets.h"
#include "app/RecordReplay.h"
#include "engine/core/AssetsDir.h"
#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/core/StopFlag.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Inspector.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEvents.h"
#include "engine/platform/WindowRunner.h"
#include "engine/render/Renderer.h"
#include "engine/runner/FrameProfiler.h"
#include "engine/runner/Options.h"
#include "engine/runner/Runner.h"
#include "engine/runner/Scenario.h"
#include "engine/store/SqliteStore.h"
#include "game/autoplay/AutoplayPlayer.h"
#include "game/autoplay/AutoplaySettings.h"
#include "game/scenes/GameSetup.h"
#include "game/services/AdService.h"
#include "game/services/PublisherAnalytics.h"

namespace {

void OnSignal(int) {
  eng::HeadlessRunner::RequestStop();
  eng::WindowRunner::RequestStop();
}

// Exit code when no window or OpenGL context can be had.
constexpr int kNoWindow = 4;
// Exit code of a run that went well but whose last save failed: its progress is not on disk.
constexpr int kSaveFailed = 6;

int NoWindow(const std::string& why) {
  std::cerr << "tapdrive: " << why << "\n"
            << "tapdrive needs OpenGL 3.3 to show a window. Run with --headless to play without "
               "one, or set SDL_VIDEODRIVER=offscreen to draw with no display."
            << std::endl;
  return kNoWindow;
}

// The windowed game: a window, the renderer and the event pump around the same world.
int RunWindowed(eng::World& world, eng::Window& window, const eng::Options& options,
                const std::vector<eng::Driver*>& drivers, game::RecordReplay& tools,
                std::future<eng::FontAtlas> font) {
  eng::Log::Write("window: " + window.description());
  auto& renderer = world.AddSystem(std::make_unique<eng::Renderer>());
  auto* input = world.GetSystem<eng::Input>();
  if (!renderer.Init(font.get()) || !input) {
    world.Shutdown();
    return NoWindow(input ? "the renderer cannot run on this OpenGL driver"
                          : "the game installed no input system");
  }
  const auto pump = eng::OpenWindowEvents(*input);
  eng::WindowEvents& events = *pump;
  game::AdOverlay overlay(world.GetSystem<game::AdService>(),
                          world.GetSystem<game::PublisherAnalytics>());
  renderer.overlay = [&overlay](eng::UiBatch& ui) { overlay.Paint(ui); };
  auto* ads = world.GetSystem<game::AdService>();
  events.pointerIgnored = tools.driver() != nullptr;
  events.pointerFilter = [&overlay, &tools, ads](int finger, glm::vec2 p, bool down) {
    const bool forfeits = ads && ads->showing() == game::AdService::Showing::rewarded;
    const bool wasShowing = overlay.adShowing();
    const bool took = overlay.Pointer(finger, p, down);
    if (wasShowing && !overlay.adShowing()) tools.AdClosed(forfeits);
    return took;
  };
  events.SetSizes(window.windowSize(), window.drawableSize());
  // Last, so it draws over the finished frame.
  auto& inspector =
      world.AddSystem(std::make_unique<eng::Inspector>(options.extra.count("--inspector") > 0));
  inspector.Attach(events);
  inspector.ObserveFrames(world);
  eng::WindowRunner runner(world, options, window, renderer, events);
  const int code = runner.Run(drivers);
  // The overlay dies with this call; nothing may draw through it afterwards.
  renderer.overlay = nullptr;
  return code;
}

// Creates the data directory and proves it writable; "" or a message for the player.
std::string PrepareDataDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create the data directory '" + dir + "': " + ec.message();
  const std::string probe = dir + "/.write-test";
  {
    std::ofstream f(probe);
    if (!f) return "the data directory '" + dir + "' is not writable";
  }
  std::filesystem::remove(probe, ec);
  return "";
}

// The game's own flags after the engine's.
std::vector<eng::ExtraFlag> GameFlags() {
  std::vector<eng::ExtraFlag> flags = game::AutoplayFlags();
  const auto& tools = game::RecordReplay::Flags();
  flags.insert(flags.end(), tools.begin(), tools.end());
  flags.push_back({"--inspector", "", "open the inspector (F1 in the window) from the start"});
  flags.push_back({"--safe-area", "T,R,B,L",
                   "keep the interface clear of that many pixels at the top, right, bottom and "
                   "left edges, as a notch would"});
  return flags;
}

// An exit code when the command line is wrong or asks only for help or the version.
std::optional<int> ReadCommandLine(int argc, char** argv, eng::Options& options,
                                   game::AutoplaySettings& autoplay, game::RecordReplay& tools) {
  auto error =
      eng::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, GameFlags());
  if (!error) error = game::ParseAutoplaySettings(options, autoplay);
  if (!error) {
    if (std::string e = tools.Prepare(options); !e.empty()) error = e;
  }
  if (error) {
    std::cerr << "tapdrive: " << *error << "\n"
              << "Try 'tapdrive --help'." << std::endl;
    return 2;
  }
  if (options.help) {
    std::cout << eng::Usage(GameFlags());
    return 0;
  }
  if (autoplay.enabled) {
    // They bound the automatic player's run instead of following it.
    options.frames.reset();
    options.seconds.reset();
  }
  if (options.version) {
    std::cout << "tapdrive " << TAPDRIVE_VERSION << std::endl;
    return 0;
  }
  return std::nullopt;
}

// Output asked for that could not be written ends the run with code 2, unless it failed already.
int OutputFailed(int code, const std::string& error) {
  if (error.empty()) return code;
  std::cerr << "tapdrive: " << error << std::endl;
  return code == 0 ? 2 : code;
}

// The files the command line asks for, opened or proved writable before anything is written: a
// bad path fails now, not as the run ends. An exit code when one cannot be written.
std::optional<int> OpenOutputs(const eng::Options& options, eng::FrameProfiler& profiler) {
  std::string error;
  if (!options.profile.empty()) error = profiler.Open(options.profile);
  const auto record = options.extra.find("--record");
  if (error.empty() && record != options.extra.end()) {
    error = eng::OutputFile::Probe(record->second, "the recording");
  }
  if (error.empty() && !options.headless && !options.screenshot.empty()) {
    // The screenshot makes its directory, as the game writing it would.
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(options.screenshot).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    error = eng::OutputFile::Probe(options.screenshot, "the screenshot");
  }
  if (error.empty()) return std::nullopt;
  std::cerr << "tapdrive: " << error << std::endl;
  return 2;
}

// The data directory and its log, the assets and the settings the game ships with; an exit
// code when the directory cannot be used.
std::optional<int> PrepareData(eng::Options& options) {
  if (options.dataDir.empty()) options.dataDir = eng::DefaultDataDir();
  if (std::string error = PrepareDataDir(options.dataDir); !error.empty()) {
    std::cerr << "tapdrive: " << error << std::endl;
    return 3;
  }
  if (!eng::Log::SetFile(options.dataDir + "/tapdrive.log")) {
    std::cerr << "tapdrive: cannot write the log in '" << options.dataDir << "'" << std::endl;
    return 3;
  }

  if (std::string installed = game::InstalledAssetsDir(); !installed.empty()) {
    eng::SetAssetsDir(std::move(installed));
  }

  // Like a remote-settings service's in-app defaults: the settings the game ships with.
  if (options.remoteConfig.empty() &&
      !std::filesystem::exists(options.dataDir + "/remote-config.json")) {
    options.remoteConfig = eng::AssetsDir() + "/remote-config.example.json";
  }
  return std::nullopt;
}

// Builds the world on the store, loads the first scene and runs it with its drivers until the
// run ends; the exit code.
int Play(eng::Options& options, const game::AutoplaySettings& autoplay, game::RecordReplay& tools,
         eng::SqliteStore& store, eng::Window* window, std::future<eng::FontAtlas> font,
         eng::FrameProfiler& profiler) {
  eng::World world(tools.Store(store), options.seed);
  if (!options.profile.empty()) world.SetFrameObserver(&profiler);
  eng::Scenario scenario;
  game::InstallGame(world, scenario, options);
  tools.Install(world, options);
  if (const auto flag = options.extra.find("--safe-area"); flag != options.extra.end()) {
    auto* input = world.GetSystem<eng::Input>();
    const glm::vec2 screen = window ? glm::vec2(window->drawableSize()) : input->screenSize();
    eng::SafeInsets insets;
    if (std::string error = eng::Screen::ParseInsets(flag->second, screen, insets);
        !error.empty()) {
      std::cerr << "tapdrive: " << error << std::endl;
      return 2;
    }
    input->SetSafeInsets(insets);
  }
  if (options.scene && *options.scene >= world.sceneCount()) {
    std::cerr << "tapdrive: --scene " << *options.scene << ": no scene with that build index ("
              << world.sceneCount() << " in the build, 0 to " << world.sceneCount() - 1 << ")"
              << std::endl;
    return 2;
  }
  if (!options.script.empty()) {
    if (std::string error = scenario.Load(options.script); !error.empty()) {
      std::cerr << "tapdrive: " << error << std::endl;
      return 2;
    }
  }

  if (options.headless && !options.screenshot.empty()) {
    eng::Log::Write("--screenshot needs a window; no screenshot is written when headless");
  }
  eng::Log::Write("tapdrive " TAPDRIVE_VERSION " started, seed " + std::to_string(options.seed));
  if (!world.LoadSceneNow(0)) {
    std::cerr << "tapdrive: the first scene could not be built; see the log" << std::endl;
  }
  // Requested last, so it replaces the load the first scene asked for.
  if (options.scene && *options.scene != 0) world.LoadScene(*options.scene);
  std::vector<eng::Driver*> drivers;
  if (!options.script.empty()) drivers.push_back(&scenario);
  if (eng::Driver* replay = tools.driver()) drivers.push_back(replay);
  std::optional<game::AutoplayPlayer> player;
  if (autoplay.enabled) drivers.push_back(&player.emplace(autoplay, options.seed));
  int code = 0;
  if (window) {
    code = RunWindowed(world, *window, options, drivers, tools, std::move(font));
  } else {
    eng::HeadlessRunner runner(world, options);
    code = runner.Run(drivers);
  }
  code = tools.Finish(code);
  // The runner's last act was a sync, so this is how the run's progress ended up.
  if (code == 0 && store.health() != eng::PrefStore::Health::ok) {
    std::cerr << "tapdrive: the last save failed; this run's progress is not on disk (see the log)"
              << std::endl;
    code = kSaveFailed;
  }
  // At once, while errno still says why a write of the state hash failed.
  code = OutputFailed(code, eng::FlushStandardOutput());
  if (!options.profile.empty()) {
    code = OutputFailed(code, profiler.Finish(std::cout));
    code = OutputFailed(code, eng::FlushStandardOutput());
  }
  eng::Log::Write("tapdrive quit");
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // First, so a signal at any point ends the run at its next step, never halfway through a write.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // OnSignal sets both runners' flags; scene loads and long commands watch this one.
  eng::WatchStopFlag(&eng::HeadlessRunner::StopFlag());
  eng::Options options;
  game::AutoplaySettings autoplay;
  game::RecordReplay tools;
  if (std::optional<int> exit = ReadCommandLine(argc, argv, options, autoplay, tools)) {
    return OutputFailed(*exit, eng::FlushStandardOutput());
  }
  // --profile: every frame's stages, allocations and store commits.
  eng::FrameProfiler profiler;
  if (std::optional<int> exit = OpenOutputs(options, profiler)) return *exit;
  if (std::optional<int> exit = PrepareData(options)) return *exit;

  std::unique_ptr<eng::SqliteStore> store;
  try {
    store = eng::SqliteStore::Open(options.dataDir + "/save.db");
  } catch (const std::exception& e) {
    std::cerr << "tapdrive: " << e.what() << std::endl;
    return 3;
  }
  // Only once the save is ours: a second game writes nothing but its refusal.
  eng::Log::Write("assets: " + eng::AssetsDir());

  // Opened before the world, so the renderer inside the world goes before its GL context.
  std::unique_ptr<eng::Window> window;
  std::future<eng::FontAtlas> font;
  if (!options.headless) {
    // Made while the driver loads.
    font = eng::InBackground([] { return eng::Renderer::MakeFont(); });
    eng::WindowConfig config;
    if (options.width) config.width = options.width;
    if (options.height) config.height = options.height;
    std::string error;
    window = eng::Window::Open(config, error);
    if (!window) return NoWindow(error);
  }

  if (!options.profile.empty()) {
    profiler.SetCommitCounter([] { return static_cast<long>(eng::SqliteStore::CommitCount()); });
  }
  const int code = Play(options, autoplay, tools, *store, window.get(), std::move(font), profiler);
  // What else went to standard output: echo lines, dumps.
  return OutputFailed(code, eng::FlushStandardOutput());
}
