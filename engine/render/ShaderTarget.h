#pragma once

namespace eng {

// What the renderer puts before every program's source on one kind of context. The sources
// themselves keep to what GLSL 3.30 core and GLSL ES 3.00 share, so only this header differs.
struct ShaderTarget {
  const char* name;
  const char* header;
};

inline constexpr ShaderTarget kDesktopShaders{"desktop", "#version 330 core\n"};

}  // namespace eng
