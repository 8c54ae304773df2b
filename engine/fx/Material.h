#pragma once

#include <map>
#include <string>

#include <glm/glm.hpp>

namespace eng {

// Named shader properties: colours ("_Color", "_Color1") and textures with their offsets
// ("_MainTex"). A property read before it was set reads as zero.
class Material {
 public:
  explicit Material(std::string name = "Default") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }
  glm::vec4 GetColor(const std::string& property) const;
  void SetColor(const std::string& property, glm::vec4 color) { colors_[property] = color; }
  // "_Color", the main colour.
  glm::vec4 color() const { return GetColor("_Color"); }
  void SetColor(glm::vec4 c) { SetColor("_Color", c); }

  const std::string& GetTexture(const std::string& property) const;
  void SetTexture(const std::string& property, std::string texture);
  glm::vec2 GetTextureOffset(const std::string& property) const;
  void SetTextureOffset(const std::string& property, glm::vec2 offset);
  // "_MainTex", the main texture's offset.
  glm::vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(glm::vec2 o) { SetTextureOffset("_MainTex", o); }

  struct TextureSlot {
    std::string texture;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
  };
  const std::map<std::string, glm::vec4>& colors() const { return colors_; }
  const std::map<std::string, TextureSlot>& textures() const { return textures_; }

 private:
  std::string name_;
  std::map<std::string, glm::vec4> colors_;
  std::map<std::string, TextureSlot> textures_;
};

// The engine's colour equality: equal when the difference is below 1e-5 in length.
bool ColorsEqual(glm::vec4 a, glm::vec4 b);

}  // namespace eng
