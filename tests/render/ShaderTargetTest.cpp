#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlErrors.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"

namespace {

// A hidden offscreen window with a context of the given profile, made current; `error` says
// why when the driver offers none.
struct Context {
  Context(int profile, int major, int minor) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return;
    }
    video = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    window = SDL_CreateWindow("shaders", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context) error = SDL_GetError();
  }
  ~Context() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string error;
};

struct TargetCase {
  const char* what;
  int profile, major, minor;
  eng::ShaderTarget target;
};

// The web build's header is its own; this one is what GLSL ES 3.00 asks of every stage.
constexpr eng::ShaderTarget kGlslEs300{
    "GLSL ES 3.00", "#version 300 es\nprecision highp float;\nprecision highp int;\n"};

// Every program is written once: with only the header changed, it builds on a desktop core
// context and on an OpenGL ES 3.0 one, whose compiler refuses what ES lacks.
TEST(ShaderTargetTest, EveryProgramBuildsOnEachTarget) {
  const TargetCase cases[] = {
      {"desktop", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, eng::kDesktopShaders},
      {"OpenGL ES", SDL_GL_CONTEXT_PROFILE_ES, 3, 0, kGlslEs300},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.what);
    Context context(c.profile, c.major, c.minor);
    if (!context.context) {
      std::cout << "no " << c.what << " context here, not checked: " << context.error << "\n";
      continue;
    }
    eng::GlErrors::Reset();
    for (const eng::ShaderSource* source : eng::shaders::All()) {
      eng::LogCapture log;
      eng::ShaderProgram program(*source, c.target);
      EXPECT_TRUE(program.Use()) << source->name << ": "
                                 << (log.Lines().empty() ? "" : log.Lines().front());
    }
    EXPECT_EQ(eng::GlErrors::count(), 0);
  }
}

// A program that does not compile says so once, with its name, and then stays unbuilt
// without asking the driver again.
TEST(ShaderTargetTest, ABrokenProgramIsLoggedOnceAndDrawsNothing) {
  Context context(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
  if (!context.context) GTEST_SKIP() << "no OpenGL 3.3 context: " << context.error;
  constexpr const char* kNames[] = {"uColor"};
  const eng::ShaderSource broken{"broken", "void main() { gl_Position = vec4(0.0); }",
                                 "out vec4 c; void main() { c = undefinedName; }", kNames};
  eng::LogCapture log;
  eng::ShaderProgram program(broken);
  EXPECT_FALSE(program.Use());
  EXPECT_FALSE(program.Use());
  EXPECT_FALSE(program.built());
  EXPECT_EQ(log.Count("shader 'broken' (fragment) does not compile"), 1u);
}

}  // namespace
