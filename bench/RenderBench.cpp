/*
 * Measures whole frames, simulation and drawing together, through one shared offscreen window. Two
 * kinds of content go through it, each with and without background blur: a synthetic scene built
 * once and reused by its benchmarks, and the game's own first level, installed afresh for each
 * run. Both draw untimed frames first, clear the GL error count, then time one world frame and one
 * swap per iteration. A failed set-up skips the benchmark with a message instead of ending the
 * program.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/Light.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/PostProcess.h"
#include "engine/fx/RenderSettings.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/GlErrors.h"
#include "engine/render/Renderer.h"
#include "engine/runner/Options.h"
#include "engine/runner/Scenario.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Interface.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameSetup.h"

namespace {

// One offscreen window for every render benchmark: each draws through the context it made
// current, whichever ran before it.
eng::Window* BenchWindow(std::string& error) {
  // Opening is tried once, so the reason for a failure is kept here and copied out to each later
  // caller as well. It is declared before the window because the window's initialiser writes to
  // it.
  static std::string openError;
  static const std::unique_ptr<eng::Window> window = [] {
    eng::Log::SetEcho(false);
    // The final 0 leaves a driver already set in the environment in place.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::WindowConfig config;
    config.vsync = false;
    config.hidden = true;
    return eng::Window::Open(config, openError);
  }();
  error = openError;
  return window.get();
}

// A level-sized scene offscreen at 540 x 960: a track of 200 segments with 120 side props, a
// car of 30 parts, two particle systems and a board-like interface of 40 elements with labels.
struct BenchScene {
  std::string error;
  eng::Window* window = nullptr;
  // Declared before the world, which is given a reference to it, so that it is destroyed after the
  // world.
  eng::MemoryStore store;
  std::unique_ptr<eng::World> world;
  // Stays null if the window or the renderer could not be set up. Run tests it before touching the
  // world or the camera's effects, which may be missing then.
  eng::Renderer* renderer = nullptr;
  eng::PostProcess* post = nullptr;

  BenchScene() {
    window = BenchWindow(error);
    if (!window) return;
    world = std::make_unique<eng::World>(store);
    world->AddSystem(std::make_unique<eng::Input>()).SetScreenSize(window->drawableSize());
    world->AddSystem(std::make_unique<eng::Interface>(*world));
    world->AddSystem(std::make_unique<eng::RenderSettings>());
    // Initialised before the world takes ownership, so a failure leaves no half-made renderer
    // among its systems and the raw pointer null.
    auto r = std::make_unique<eng::Renderer>();
    if (!r->Init()) {
      error = "renderer set-up failed";
      return;
    }
    r->SetTargetSize(window->drawableSize());
    renderer = &world->AddSystem(std::move(r));
    Build();
  }

  eng::SceneObject& Mesh(eng::MeshKind kind, glm::vec3 at, glm::vec3 scale, glm::vec4 colour,
                         eng::SceneObject* parent = nullptr) {
    eng::SceneObject& o = world->CreateObject("Mesh", parent);
    o.transform().SetPosition(at);
    o.transform().SetLocalScale(scale);
    auto& m = o.AddComponent<eng::MeshRenderer>();
    m.mesh = kind;
    m.material().SetColor(colour);
    return o;
  }

  void Build() {
    eng::SceneObject& cam = world->CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 6, -10});
    cam.transform().SetEulerAngles({22, 0, 0});
    cam.AddComponent<eng::Camera>();
    post = &cam.AddComponent<eng::PostProcess>();
    eng::SceneObject& sun = world->CreateObject("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<eng::Light>().kind = eng::LightKind::Directional;
    // Segments are scaled 2 long and placed 2 apart, up to z = 398; the blue channel alternates
    // between 0.45 and 0.5.
    for (int i = 0; i < 200; ++i) {
      const float z = static_cast<float>(i) * 2.0f;
      Mesh(eng::MeshKind::Box, {0, -0.5f, z}, {6, 1, 2}, {0.4f, 0.4f, 0.45f + 0.05f * (i % 2), 1});
    }
    // Odd props stand at x = 5 and even ones at -5. Each third one is a cone, which gives 40 cones
    // and 80 cylinders.
    for (int i = 0; i < 120; ++i) {
      const float side = i % 2 ? 5.0f : -5.0f;
      Mesh(i % 3 ? eng::MeshKind::Cylinder : eng::MeshKind::Cone,
           {side, 1.0f, static_cast<float>(i) * 3.0f}, {1, 2, 1}, {0.2f, 0.6f, 0.25f, 1});
    }
    eng::SceneObject& car = world->CreateObject("Car");
    // Parts fill a block 5 wide, 2 deep and 3 high. Part 17, for example, is in column 2 (x = 0),
    // row 1 (z = 1) and layer 1 (y = 0.9). Each fourth part is a sphere.
    for (int i = 0; i < 30; ++i) {
      Mesh(i % 4 ? eng::MeshKind::Box : eng::MeshKind::Sphere,
           {static_cast<float>(i % 5) * 0.4f - 0.8f, 0.5f + static_cast<float>(i / 10) * 0.4f,
            static_cast<float>((i / 5) % 2)},
           glm::vec3(0.4f), {0.9f, 0.2f, 0.1f, 1}, &car);
    }
    auto& rope = Mesh(eng::MeshKind::Cylinder, {0, 0.5f, -2}, {0.2f, 3, 0.2f}, {1, 1, 1, 1});
    rope.GetComponent<eng::MeshRenderer>()->material().SetMainTextureOffset({0, 0.3f});
    for (int i = 0; i < 2; ++i) {
      eng::SceneObject& dust = world->CreateObject("Dust");
      dust.transform().SetPosition({i ? 1.0f : -1.0f, 0.2f, -0.5f});
      auto& p = dust.AddComponent<eng::ParticleSystem>();
      p.rateOverTime = 60.0f;
      p.startColor = {0.8f, 0.7f, 0.5f, 0.8f};
      p.startSize = eng::MinMaxFloat::Constant(0.5f);
    }
    eng::SceneObject& canvas = world->CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    // Five columns and four rows, 200 apart for slots of 180, which leaves gaps of 20. Slot 7
    // lands at x = 0, y = 350 and reads "lv.3". Each slot has an image and a child label, hence 40
    // elements.
    for (int i = 0; i < 20; ++i) {
      eng::SceneObject& slot = world->CreateObject("Slot", &canvas);
      auto& r = slot.AddComponent<eng::RectTransform>();
      r.anchorMin = r.anchorMax = {0.5f, 0.0f};
      r.sizeDelta = {180, 180};
      r.SetAnchoredPosition({-400.0f + 200.0f * static_cast<float>(i % 5),
                             150.0f + 200.0f * static_cast<float>(i / 5)});
      slot.AddComponent<eng::Image>().color = {0.2f, 0.25f, 0.35f, 0.9f};
      eng::SceneObject& label = world->CreateObject("Label", &slot);
      label.AddComponent<eng::RectTransform>().sizeDelta = {180, 180};
      auto& t = label.AddComponent<eng::Text>();
      t.text = "lv." + std::to_string(i % 5 + 1);
      t.fontSize = 50;
    }
  }
};

// The scene is static because the library may call a benchmark several times while it looks for an
// iteration count, and the blurred variant uses the same scene. Its state therefore carries over
// from one call to the next.
void Run(benchmark::State& state, bool depthOfField) {
  static BenchScene scene;
  if (!scene.renderer) {
    state.SkipWithError(("no OpenGL context: " + scene.error).c_str());
    return;
  }
  // Set on each call, as the previous one may have left the other choice.
  scene.post->SetDepthOfFieldEnabled(depthOfField);
  for (int i = 0; i < 10; ++i) {
    scene.world->Frame(1.0f / 60.0f);
    scene.window->Swap();
  }
  // Cleared after the untimed frames, so that the counter reports errors from the timed ones.
  eng::GlErrors::Reset();
  for (auto _ : state) {
    scene.world->Frame(1.0f / 60.0f);
    scene.window->Swap();  // with vsync off this waits for the frame to be drawn
  }
  state.SetItemsProcessed(state.iterations());  // items per second = frames per second
  state.counters["draw_calls"] = scene.renderer->stats().drawCalls;
  state.counters["meshes"] = scene.renderer->stats().meshes;
  state.counters["gl_errors"] = eng::GlErrors::count();
}

void BM_RenderFrame_540x960(benchmark::State& state) {
  Run(state, false);
}
void BM_RenderFrame_540x960_DepthOfField(benchmark::State& state) {
  Run(state, true);
}

// Unlike Run, this builds a new store, world and game on each call, so each measurement starts
// from a fresh save; just the window is shared.
void RunLevel(benchmark::State& state, bool depthOfField) {
  std::string error;
  eng::Window* window = BenchWindow(error);
  if (!window) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  eng::MemoryStore store;
  eng::World world(store);
  eng::Scenario scenario;
  game::InstallGame(world, scenario, eng::Options{});
  auto& renderer = world.AddSystem(std::make_unique<eng::Renderer>());
  if (!renderer.Init()) {
    state.SkipWithError("renderer set-up failed");
    return;
  }
  renderer.SetTargetSize(window->drawableSize());
  // The result is used unchecked: InstallGame has to have put an Input into the world by now.
  world.GetSystem<eng::Input>()->SetScreenSize(window->drawableSize());
  world.LoadSceneNow(0);
  // Two simulated seconds pass before the camera is looked up, because the pointers taken below
  // are kept through the whole timed loop.
  for (int i = 0; i < 120; ++i) {
    world.Frame(1.0f / 60.0f);
    window->Swap();
  }
  eng::Input& input = *world.GetSystem<eng::Input>();
  const glm::vec2 track{270.0f, 700.0f};
  eng::Camera* camera = eng::Camera::Main(world);
  eng::PostProcess* post = camera ? camera->object().GetComponent<eng::PostProcess>() : nullptr;
  // Just the blurred variant needs the effect; the plain one runs without it.
  if (depthOfField && !post) {
    state.SkipWithError("the level's camera has no post-processing");
    return;
  }
  long frame = 0;
  eng::GlErrors::Reset();
  for (auto _ : state) {
    // The finger goes down on frames 0, 20, 40 and up on 1, 21, 41, so a tap lasts one frame and
    // three fall in each simulated second.
    if (frame % 20 == 0) input.FeedPointer(0, track, true);
    if (frame % 20 == 1) input.FeedPointer(0, track, false);
    ++frame;
    // The level's sky zones switch the blur; here it stays on as in the blurred stretch.
    if (depthOfField) post->SetDepthOfFieldEnabled(true);
    world.Frame(1.0f / 60.0f);
    window->Swap();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["meshes"] = renderer.stats().meshes;
  state.counters["gl_errors"] = eng::GlErrors::count();
  world.Shutdown();
}

// The game's first level as a player sees it: the real scene (car, board, track with its
// scenery, rival, interface), a tap on the track every 20th frame so the car drives, dust
// and flames fly and money pops up.
void BM_RenderLevel_540x960(benchmark::State& state) {
  RunLevel(state, false);
}
// The same with the background blur on, as in a level's blurred stretch.
void BM_RenderLevel_540x960_DepthOfField(benchmark::State& state) {
  RunLevel(state, true);
}

// Wall time is used here because waiting in the swap costs little processor time; by processor
// time the frames per second would come out too high.
BENCHMARK(BM_RenderFrame_540x960)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderLevel_540x960)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrame_540x960_DepthOfField)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderLevel_540x960_DepthOfField)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
