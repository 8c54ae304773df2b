#pragma once

namespace eng {

// Counts OpenGL errors raised on this process's contexts. The first few are logged with the
// call that raised them; the count is for tests and the benchmark.
class GlErrors {
 public:
  // Drains the GL error queue; every error found adds one to the count. True when none.
  static bool Check(const char* what, const char* file = nullptr, int line = 0);
  static int count();
  static void Reset();
};

}  // namespace eng
