#pragma once

#include <span>

namespace eng {

// One program as written once for every target: its stages without a version line, and the
// uniforms its pass sets, looked up by their place in `uniforms`.
struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
  std::span<const char* const> uniforms;
};

}  // namespace eng
