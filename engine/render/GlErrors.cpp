#include "engine/render/GlErrors.h"

#include <atomic>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace eng {
namespace {

std::atomic<int> gErrors{0};
// A broken driver can raise an error per call; the log keeps only the first ones.
constexpr int kLoggedErrors = 20;

const char* ErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    default:
      return "GL error";
  }
}

}  // namespace

bool GlErrors::Check(const char* what, const char* file, int line) {
  bool clean = true;
  // The queue holds at most one error per kind; a lost context repeats GL_CONTEXT_LOST forever.
  for (int i = 0; i < 8; ++i) {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    clean = false;
    const int n = ++gErrors;
    if (n <= kLoggedErrors) {
      std::string where = file ? std::string(" at ") + file + ":" + std::to_string(line) : "";
      Log::Write(std::string("OpenGL error ") + ErrorName(e) + " after " + what + where);
    }
  }
  return clean;
}

int GlErrors::count() {
  return gErrors;
}

void GlErrors::Reset() {
  gErrors = 0;
}

}  // namespace eng
