#pragma once

namespace eng {

// What the renderer puts before every program's source on one kind of context. The sources
// themselves keep to what GLSL 3.30 core and GLSL ES 3.00 share, so only this header differs.
struct ShaderTarget {
  const char* name;
  const char* header;
};

inline constexpr ShaderTarget kDesktopShaders{"desktop", "#version 330 core\n"};
// The browser's. GLSL ES 3.00 fragment shaders have no default float precision and a mediump
// int; highp for both keeps the desktop's ranges. sampler2D, the only sampler the sources use,
// has a default precision of its own.
inline constexpr ShaderTarget kWebGl2Shaders{
    "WebGL2", "#version 300 es\nprecision highp float;\nprecision highp int;\n"};

}  // namespace eng
