/*
 * Builds a GL program on first use and sets its uniforms by index. Use calls Build, which compiles
 * both stages, links them and looks up the uniform names into locations_; Set reads that table
 * through Location. The glUniform calls write to whichever program is current, so a successful Use
 * has to come before Set.
 */
#include "engine/render/ShaderProgram.h"

#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace eng {
namespace {

GLuint Compile(const char* name, GLenum kind, const char* header, const char* source) {
  const GLuint s = glCreateShader(kind);
  // Errors then count lines from the source's own first line, on every target.
  const char* parts[] = {header, "#line 1\n", source};
  // The header goes first because a #version directive must precede everything else in the shader.
  // Null lengths mean that each part ends at its terminator.
  GL_CHECK(glShaderSource(s, 3, parts, nullptr));
  GL_CHECK(glCompileShader(s));
  GLint ok = 0;
  GL_CHECK(glGetShaderiv(s, GL_COMPILE_STATUS, &ok));
  if (!ok) {
    char info[1024] = {};
    GL_CHECK(glGetShaderInfoLog(s, sizeof info, nullptr, info));
    Log::Write(std::string("shader '") + name + "' (" +
               (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + info);
    GL_CHECK(glDeleteShader(s));
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::ShaderProgram(const ShaderSource& source, ShaderTarget target)
    : source_(source), target_(target) {
  // GL silently ignores a uniform at location -1, whereas 0 can be a real one, so the table must
  // not start at zero.
  locations_.fill(-1);
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Use() {
  if (!program_ && !Build()) return false;
  GL_CHECK(glUseProgram(program_));
  return true;
}

bool ShaderProgram::Build() {
  if (failed_) return false;
  // Set ahead of the work so that each early return below leaves it set, and later Use calls give
  // up without compiling or logging again.
  failed_ = true;  // until it links
  // The lookup loop below writes one slot per name, so a thirteenth name would land past the end
  // of locations_.
  if (source_.uniforms.size() > kMaxUniforms) {
    Log::Write(std::string("shader '") + source_.name +
               "' names more uniforms than a program keeps");
    return false;
  }
  const GLuint vs = Compile(source_.name, GL_VERTEX_SHADER, target_.header, source_.vertex);
  // Compiled even when the vertex stage failed, so one run logs the errors of both.
  const GLuint fs = Compile(source_.name, GL_FRAGMENT_SHADER, target_.header, source_.fragment);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint p = glCreateProgram();
  GL_CHECK(glAttachShader(p, vs));
  GL_CHECK(glAttachShader(p, fs));
  GL_CHECK(glLinkProgram(p));
  // An attached shader is only marked for deletion here; GL frees it together with the program.
  GL_CHECK(glDeleteShader(vs));
  GL_CHECK(glDeleteShader(fs));
  GLint ok = 0;
  GL_CHECK(glGetProgramiv(p, GL_LINK_STATUS, &ok));
  if (!ok) {
    char info[1024] = {};
    GL_CHECK(glGetProgramInfoLog(p, sizeof info, nullptr, info));
    Log::Write(std::string("shader '") + source_.name + "' does not link: " + info);
    GL_CHECK(glDeleteProgram(p));
    return false;
  }
  for (size_t i = 0; i < source_.uniforms.size(); ++i)
    locations_[i] = glGetUniformLocation(p, source_.uniforms[i]);
  program_ = p;
  failed_ = false;
  return true;
}

int ShaderProgram::Location(size_t uniform) const {
  // An index of 12 or more gives -1, which makes the Set a no-op.
  return uniform < locations_.size() ? locations_[uniform] : -1;
}

void ShaderProgram::Set(size_t uniform, float v) const {
  GL_CHECK(glUniform1f(Location(uniform), v));
}
void ShaderProgram::Set(size_t uniform, int v) const {
  GL_CHECK(glUniform1i(Location(uniform), v));
}
void ShaderProgram::Set(size_t uniform, const glm::vec2& v) const {
  GL_CHECK(glUniform2fv(Location(uniform), 1, glm::value_ptr(v)));
}
void ShaderProgram::Set(size_t uniform, const glm::vec3& v) const {
  GL_CHECK(glUniform3fv(Location(uniform), 1, glm::value_ptr(v)));
}
void ShaderProgram::Set(size_t uniform, const glm::vec4& v) const {
  GL_CHECK(glUniform4fv(Location(uniform), 1, glm::value_ptr(v)));
}
void ShaderProgram::Set(size_t uniform, const glm::mat4& m) const {
  GL_CHECK(glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m)));
}

}  // namespace eng
