#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include "engine/render/GlApi.h"

// gcc names AddressSanitizer with a macro, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TAPDRIVE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAPDRIVE_ASAN 1
#endif
#endif

#if defined(TAPDRIVE_ASAN)
#include <dlfcn.h>

// The leak check reads the dynamic TLS blocks of every thread; the GL driver's can be left
// half torn down at exit, and reading them crashes the sanitizer's tracer, so they are not read.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}

// The GL driver keeps allocations for the life of the process and is unloaded before the leak
// check, which then cannot name it. Sanitizer builds keep its libraries loaded to the end and
// leave their allocations out of the report.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libLLVM\nleak:libEGL\nleak:libGLX\nleak:libGL.so\n"
         "leak:libglapi\nleak:libgallium\nleak:libSDL2\nleak:libX11\nleak:libxcb\n"
         "leak:libdbus\nleak:libwayland\nleak:libdrm\nleak:libgbm\n";
}

namespace {
void KeepDriverLoaded() {
  for (const char* lib :
       {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0", "libglapi.so.0",
        "libgbm.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1"}) {
    dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
  }
}
}  // namespace
#endif

namespace eng {
namespace {
SDL_Window* Sdl(void* window) {
  return static_cast<SDL_Window*>(window);
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string& error) {
#if defined(TAPDRIVE_ASAN)
  KeepDriverLoaded();
#endif
  // The game's own SIGINT and SIGTERM handlers end the loop and run the quit hooks.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Touches arrive as touches; the mouse as the mouse. No synthesized doubles either way.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  w->ownsVideo_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, config.openGlEs ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      config.openGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#ifndef NDEBUG
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
#endif
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
  w->window_ = window;
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(window);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL ") + (config.openGlEs ? "ES 3.0" : "3.3 core") +
            " context: " + SDL_GetError();
    return nullptr;
  }
  // Adaptive vsync where offered, plain vsync otherwise; no vsync is still a working window.
  if (config.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!config.vsync) SDL_GL_SetSwapInterval(0);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->description_ = std::string(version ? version : "?") + " | " + (renderer ? renderer : "?");
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(Sdl(window_));
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(Sdl(window_), &w, &h);
  return {w, h};
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Sdl(window_), &w, &h);
  return {w, h};
}

void Window::Swap() {
  SDL_GL_SwapWindow(Sdl(window_));
}

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(Sdl(window_), &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

bool Window::onScreen() const {
  return (SDL_GetWindowFlags(Sdl(window_)) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

}  // namespace eng
