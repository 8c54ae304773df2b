#include "engine/render/ShaderProgram.h"

#include <string>
#include <string_view>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace eng {
namespace {

#ifdef __EMSCRIPTEN__
constexpr const char* kShaderHeader = kWebGl2ShaderHeader;
#else
constexpr const char* kShaderHeader = kDesktopShaderHeader;
#endif

GLuint Compile(const char* name, GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  const std::string text = WithShaderHeader(source, kShaderHeader);
  const char* chars = text.c_str();
  GL_CHECK(glShaderSource(s, 1, &chars, nullptr));
  GL_CHECK(glCompileShader(s));
  GLint ok = 0;
  GL_CHECK(glGetShaderiv(s, GL_COMPILE_STATUS, &ok));
  if (!ok) {
    char info[1024] = {};
    GL_CHECK(glGetShaderInfoLog(s, sizeof info, nullptr, info));
    Log::Write(std::string("shader '") + name + "' does not compile: " + info);
    GL_CHECK(glDeleteShader(s));
    return 0;
  }
  return s;
}

}  // namespace

std::string WithShaderHeader(const char* source, const char* header) {
  std::string_view body(source);
  const std::string_view desktop(kDesktopShaderHeader);
  if (body.substr(0, desktop.size()) == desktop) body.remove_prefix(desktop.size());
  return std::string(header) + std::string(body);
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint p = glCreateProgram();
  GL_CHECK(glAttachShader(p, vs));
  GL_CHECK(glAttachShader(p, fs));
  GL_CHECK(glLinkProgram(p));
  GL_CHECK(glDeleteShader(vs));
  GL_CHECK(glDeleteShader(fs));
  GLint ok = 0;
  GL_CHECK(glGetProgramiv(p, GL_LINK_STATUS, &ok));
  if (!ok) {
    char info[1024] = {};
    GL_CHECK(glGetProgramInfoLog(p, sizeof info, nullptr, info));
    Log::Write(std::string("shader '") + name + "' does not link: " + info);
    GL_CHECK(glDeleteProgram(p));
    return false;
  }
  program_ = p;
  return true;
}

void ShaderProgram::Use() const {
  GL_CHECK(glUseProgram(program_));
}

int ShaderProgram::Uniform(const char* name) const {
  return glGetUniformLocation(program_, name);
}

void ShaderProgram::Set(int location, float v) const {
  GL_CHECK(glUniform1f(location, v));
}
void ShaderProgram::Set(int location, int v) const {
  GL_CHECK(glUniform1i(location, v));
}
void ShaderProgram::Set(int location, const glm::vec2& v) const {
  GL_CHECK(glUniform2fv(location, 1, glm::value_ptr(v)));
}
void ShaderProgram::Set(int location, const glm::vec3& v) const {
  GL_CHECK(glUniform3fv(location, 1, glm::value_ptr(v)));
}
void ShaderProgram::Set(int location, const glm::vec4& v) const {
  GL_CHECK(glUniform4fv(location, 1, glm::value_ptr(v)));
}
void ShaderProgram::Set(int location, const glm::mat4& m) const {
  GL_CHECK(glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m)));
}

}  // namespace eng
