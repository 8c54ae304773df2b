#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlErrors.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"

namespace {

// A small hidden offscreen window with a context of the kind asked for, made current.
std::unique_ptr<eng::Window> OpenContext(bool openGlEs, std::string& error) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  eng::WindowConfig config;
  config.width = config.height = 16;
  config.hidden = true;
  config.vsync = false;
  config.openGlEs = openGlEs;
  return eng::Window::Open(config, error);
}

struct TargetCase {
  const char* what;
  bool openGlEs;
  eng::ShaderTarget target;
};

// Every program is written once: with only the header changed, it builds on a desktop core
// context and, with the browser's header, on an OpenGL ES 3.0 one (WebGL2's GLSL), whose
// compiler refuses what ES lacks.
TEST(ShaderTargetTest, EveryProgramBuildsOnEachTarget) {
  const TargetCase cases[] = {
      {"desktop", false, eng::kDesktopShaders},
      {"OpenGL ES", true, eng::kWebGl2Shaders},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto window = OpenContext(c.openGlEs, error);
    if (!window) {
      std::cout << "no " << c.what << " context here, not checked: " << error << "\n";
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
  std::string error;
  const auto window = OpenContext(false, error);
  if (!window) GTEST_SKIP() << "no OpenGL 3.3 context: " << error;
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
