#pragma once

#include <string>

#include <glm/glm.hpp>

namespace eng {

// The first lines of every shader on each GL the renderer runs on; sources are written with
// the desktop's.
inline constexpr const char* kDesktopShaderHeader = "#version 330 core\n";
inline constexpr const char* kWebGl2ShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
// `source` with its desktop version line (if any) replaced by `header`.
std::string WithShaderHeader(const char* source, const char* header);

// A linked vertex + fragment program. Build errors are logged with the program's name and
// leave it invalid; drawing with an invalid program is skipped by its pass.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
  bool valid() const { return program_ != 0; }
  void Use() const;
  // Looks the uniform up once per program build; -1 when the linker dropped it.
  int Uniform(const char* name) const;

  void Set(int location, float v) const;
  void Set(int location, int v) const;
  void Set(int location, const glm::vec2& v) const;
  void Set(int location, const glm::vec3& v) const;
  void Set(int location, const glm::vec4& v) const;
  void Set(int location, const glm::mat4& m) const;

 private:
  unsigned program_ = 0;
};

}  // namespace eng
