#pragma once

// OpenGL 3.3 core entry points, linked straight from the system's GL library (glvnd), which
// dispatches to whichever context SDL made current (GLX or EGL).
// In the browser they are OpenGL ES 3.0 (WebGL2), through emscripten.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

#include "engine/render/GlErrors.h"

// Debug builds check every call, so an error names the call that raised it; release builds
// still check once per frame, so the error count is never silently zero.
#ifdef NDEBUG
#define GL_CHECK(call) call
#else
#define GL_CHECK(call)                                 \
  do {                                                 \
    call;                                              \
    ::eng::GlErrors::Check(#call, __FILE__, __LINE__); \
  } while (0)
#endif
