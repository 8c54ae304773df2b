#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace eng {

struct WindowConfig {
  std::string title = "tapdrive";
  // Portrait, like the phone the game is made for.
  int width = 540;
  int height = 960;
  bool vsync = true;
  // Not shown on screen: tests and benchmarks on a desktop, with the same context.
  bool hidden = false;
  // An OpenGL ES 3.0 context instead of 3.3 core: what a web build draws with, so the
  // shaders can be checked against its compiler.
  bool openGlEs = false;
};

// An SDL2 window with an OpenGL 3.3 core context (or ES 3.0), resizable and high-DPI aware. With
// SDL_VIDEODRIVER=offscreen it needs no display at all (Mesa through EGL).
class Window {
 public:
  // The window, or null with `error` saying why (no display, no OpenGL 3.3).
  static std::unique_ptr<Window> Open(const WindowConfig& config, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Size in window coordinates (mouse positions) and in drawable pixels; they differ on
  // high-DPI screens.
  glm::ivec2 windowSize() const;
  glm::ivec2 drawableSize() const;
  void Swap();
  // The display's refresh rate in hertz; 0 when SDL cannot tell.
  int refreshRate() const;
  // Neither minimised nor hidden.
  bool onScreen() const;
  // "GL version | renderer", for the log.
  const std::string& description() const { return description_; }

 private:
  Window() = default;

  // SDL's window and GL context, opaque so this header needs no SDL.
  void* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideo_ = false;
  std::string description_;
};

}  // namespace eng
