#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/ShaderSource.h"
#include "engine/render/ShaderTarget.h"

namespace eng {

// A vertex + fragment program, compiled from its source with the target's header in front the
// first time a pass draws with it: a program no frame needs costs no compile. A build error is
// logged once with the program's name and the program stays invalid; its pass then draws
// nothing.
class ShaderProgram {
 public:
  static constexpr size_t kMaxUniforms = 12;

  explicit ShaderProgram(const ShaderSource& source, ShaderTarget target = kDesktopShaders);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Builds on the first call, then makes the program current; false when it cannot be built.
  bool Use();
  bool built() const { return program_ != 0; }
  const ShaderSource& source() const { return source_; }

  // `uniform` is the place of the name in the source's uniform list.
  void Set(size_t uniform, float v) const;
  void Set(size_t uniform, int v) const;
  void Set(size_t uniform, const glm::vec2& v) const;
  void Set(size_t uniform, const glm::vec3& v) const;
  void Set(size_t uniform, const glm::vec4& v) const;
  void Set(size_t uniform, const glm::mat4& m) const;

 private:
  bool Build();
  int Location(size_t uniform) const;

  const ShaderSource& source_;
  ShaderTarget target_;
  unsigned program_ = 0;
  bool failed_ = false;
  std::array<int, kMaxUniforms> locations_{};
};

}  // namespace eng
