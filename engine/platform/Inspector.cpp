/*
 * Runs the ImGui overlay inside the game's frame. ReadInput handles the toggle and applies the
 * edits queued by earlier drawing; Render starts ImGui on the first open frame and draws the
 * panels. Between frames, the filter set by Attach shows window events to ImGui and decides which
 * ones the game still gets.
 */
#include "engine/platform/Inspector.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/render/GlApi.h"

namespace eng {
namespace {

// Releases always reach the game too, so a finger it holds is never left down.
bool MouseTheOverlayMayTake(const SDL_Event& e) {
  return e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEWHEEL ||
         e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION;
}

bool KeysTheOverlayMayTake(const SDL_Event& e) {
  // F1 always reaches the game's input, which toggles the overlay.
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) return e.key.keysym.sym != SDLK_F1;
  return e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING;
}

}  // namespace

// The backends are shut down while their context still exists and is current, because they keep
// their state in it.
Inspector::~Inspector() {
  if (!started_) return;
  ImGui::SetCurrentContext(context_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
}

void Inspector::Attach(WindowEvents& events) {
  auto* pump = dynamic_cast<EventPump*>(&events);
  if (!pump) {
    Log::Write("inspector: these window events cannot reach it; it shows but takes no input");
    return;
  }
  // The filter holds a bare pointer to this inspector, so no event may pass through it once the
  // inspector is destroyed.
  pump->eventFilter = [this](const SDL_Event& e) {
    if (!open_ || !started_) return false;
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    return (io.WantCaptureMouse && MouseTheOverlayMayTake(e)) ||
           (io.WantCaptureKeyboard && KeysTheOverlayMayTake(e));
  };
}

bool Inspector::Start() {
  // A failed start is remembered, so it is logged once and not tried again on each open frame.
  if (started_ || failed_) return started_;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_GLContext gl = SDL_GL_GetCurrentContext();
  if (!window || !gl) {
    failed_ = true;
    Log::Write("inspector: no current window and GL context; it stays closed");
    return false;
  }
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Nothing written beside the game: every run starts with the same layout.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, gl) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    failed_ = true;
    Log::Write("inspector: the ImGui backends could not start; it stays closed");
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    return false;
  }
  started_ = true;
  Log::Write("inspector: ready (F1)");
  return true;
}

void Inspector::ReadInput(World& world) {
  if (const Input* input = world.GetSystem<Input>(); input && input->GetKeyDown(Key::F1)) {
    open_ = !open_;
  }
  // Runs even when F1 has just closed the overlay, so edits from its last drawn frame still land.
  panels_.ApplyEdits(world);
}

void Inspector::Render(World& world) {
  if (!open_ || !Start()) return;
  ImGui::SetCurrentContext(context_);
  // The backends go first: they supply the display size and input that ImGui::NewFrame reads.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  panels_.Draw(world, frames_);
  ImGui::Render();
  // Over whatever the renderer left: its post pass may end on another framebuffer.
  const ImGuiIO& io = ImGui::GetIO();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // DisplaySize is in window coordinates and the scale turns it into pixels: 540 x 960 at scale 2
  // gives 1080 x 1920.
  glViewport(0, 0, static_cast<int>(io.DisplaySize.x * io.DisplayFramebufferScale.x),
             static_cast<int>(io.DisplaySize.y * io.DisplayFramebufferScale.y));
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace eng
